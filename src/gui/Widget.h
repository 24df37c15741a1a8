#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>
#include <vector>

#include "gui/Pressable.h"

// Something the Gui shows and feeds with window events, in window pixels.
class Widget {
public:
    virtual ~Widget() = default;
    virtual void handleEvent(const sf::Event& event) = 0;
    virtual void draw(sf::RenderTarget& target) const = 0;
    // The boxes in it that a pad can focus and press, in reading order; none by default.
    virtual void AddPressables(std::vector<Pressable*>&) {}
};
