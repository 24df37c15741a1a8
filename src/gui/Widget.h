#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

// Something the Gui shows and feeds with window events, in window pixels.
class Widget {
public:
    virtual ~Widget() = default;
    virtual void handleEvent(const sf::Event& event) = 0;
    virtual void draw(sf::RenderTarget& target) const = 0;
};
