#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <bitset>

// Which keys are down at one moment: a snapshot of the whole keyboard.
class KeyboardState {
public:
    bool IsDown(sf::Keyboard::Key key) const { return Known(key) && down.test(static_cast<std::size_t>(key)); }
    void SetDown(sf::Keyboard::Key key, bool isDown) {
        if (Known(key)) {
            down.set(static_cast<std::size_t>(key), isDown);
        }
    }

    void SetAllDown() { down.set(); }

private:
    static bool Known(sf::Keyboard::Key key) { return key >= 0 && key < sf::Keyboard::KeyCount; }

    std::bitset<sf::Keyboard::KeyCount> down;
};
