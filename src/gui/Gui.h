#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/Widget.h"

// The root of the game's widgets, bound to one window. It receives every
// window event and draws its widgets over the game, in window pixels unless
// it is given a view; with a view, widgets sit in that view's coordinates and
// mouse positions are turned into them before widgets see the events.
// Widgets are shared with whoever created them.
class Gui {
public:
    void setTarget(sf::RenderWindow& window);
    void setView(const sf::View& view);
    // Back to window pixels.
    void useWindowPixels();
    // Hands the event to every widget; true when there was a widget to take it.
    bool handleEvent(sf::Event event);
    void draw();
    void add(std::shared_ptr<Widget> widget, const std::string& name = "");
    // Shown over the rest on every screen: removeAllWidgets keeps it. A new
    // one takes the place of the last.
    void setNotice(std::shared_ptr<Widget> widget);
    const std::shared_ptr<Widget>& getNotice() const { return notice; }
    // Safe from inside a widget's handler: that widget lives until the handler
    // returns, and no widget sees the rest of the event.
    void removeAllWidgets();
    // The same for one widget; nothing happens when it is not there.
    void remove(const std::shared_ptr<Widget>& widget);
    const std::vector<std::pair<std::string, std::shared_ptr<Widget>>>& getWidgets() const;
    // The window pixel where a point of the widgets' coordinates shows.
    sf::Vector2i mapCoordsToPixel(sf::Vector2f point) const;

    // A pad's way through the shown boxes. With nothing focused yet the first
    // box takes the focus; otherwise it goes to the nearest box whose centre
    // lies the way `direction` points, and stays where it is when there is none.
    void MoveFocus(sf::Vector2f direction);
    // Presses the focused box, if one is shown.
    void PressFocused();
    // The focused box while it is shown; nothing otherwise.
    Pressable* Focused() const;

private:
    std::vector<Pressable*> Pressables() const;
    void Focus(Pressable* pressable);

    sf::View CurrentView() const;
    sf::Event InView(sf::Event event) const;

    sf::RenderWindow* target = nullptr;
    std::optional<sf::View> view;
    std::vector<std::pair<std::string, std::shared_ptr<Widget>>> widgets;
    std::shared_ptr<Widget> notice;
    // Only compared with the boxes shown, never followed unless it is one of
    // them; forgotten with the widgets.
    Pressable* focused = nullptr;
    unsigned int removals = 0;
};
