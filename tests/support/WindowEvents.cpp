/*
 * Builds events without a window: each function sets the type and fills only the union member that
 * belongs to it, the one a reader may use.
 */
#include "support/WindowEvents.h"

sf::Event KeyPress(sf::Keyboard::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event MouseButton(sf::Event::EventType type, int x, int y, sf::Mouse::Button button) {
    sf::Event event{};
    event.type = type;
    event.mouseButton = {button, x, y};
    return event;
}

sf::Event MouseMove(int x, int y) {
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}
