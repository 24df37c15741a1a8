#pragma once

#include <SFML/Graphics/Color.hpp>

#include "gui/Widget.h"

// A veil of one colour over everything in view, so that a screen's own
// widgets read clearly over the picture behind them. Takes no events.
class Backdrop : public Widget {
public:
    explicit Backdrop(sf::Color colour);

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    sf::Color colour;
};
