#pragma once

#include <SFML/Window/Event.hpp>

// The window's events as SFML hands them to the screens, for tests that feed them by hand.
sf::Event KeyPress(sf::Keyboard::Key key);
sf::Event MouseButton(sf::Event::EventType type, int x, int y, sf::Mouse::Button button = sf::Mouse::Left);
sf::Event MouseMove(int x, int y);
