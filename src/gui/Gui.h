#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/Widget.h"

// The root of the game's widgets, bound to one window. It receives every
// window event and draws its widgets in window pixels, over the game.
// Widgets are shared with whoever created them.
class Gui {
public:
    void setTarget(sf::RenderWindow& window);
    // Hands the event to every widget; true when there was a widget to take it.
    bool handleEvent(sf::Event event);
    void draw();
    void add(std::shared_ptr<Widget> widget, const std::string& name = "");
    // Safe from inside a widget's handler: that widget lives until the handler
    // returns, and no removed widget sees the rest of the event.
    void removeAllWidgets();
    const std::vector<std::pair<std::string, std::shared_ptr<Widget>>>& getWidgets() const;

private:
    sf::RenderWindow* target = nullptr;
    std::vector<std::pair<std::string, std::shared_ptr<Widget>>> widgets;
    unsigned int removals = 0;
};
