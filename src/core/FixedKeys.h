#pragma once

#include <SFML/Window/Keyboard.hpp>

// Player 1's keys that no setting changes. No binding may take them.
struct FixedKey {
    // As the controller's key table and the settings' messages name it.
    const char* name;
    sf::Keyboard::Key key;
};

// Menu <-> play.
inline constexpr FixedKey kSwitchStateKey{"switch state", sf::Keyboard::Space};
// Quits from the menu and from play; on the other screens it goes back, and
// while a new key is awaited it cancels.
inline constexpr FixedKey kCloseGameKey{"close game", sf::Keyboard::Escape};
