#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <bitset>

// Which keys are down at one moment: a snapshot of the whole keyboard.
// sf::Keyboard::Unknown stands for every key the game has no name for (Caps
// Lock, Print, the keypad's Enter...): it is down while any of them is.
class KeyboardState {
public:
    bool IsDown(sf::Keyboard::Key key) const {
        if (key == sf::Keyboard::Unknown) {
            return unnamedDown;
        }
        return Known(key) && down.test(static_cast<std::size_t>(key));
    }
    void SetDown(sf::Keyboard::Key key, bool isDown) {
        if (key == sf::Keyboard::Unknown) {
            unnamedDown = isDown;
        } else if (Known(key)) {
            down.set(static_cast<std::size_t>(key), isDown);
        }
    }

private:
    static bool Known(sf::Keyboard::Key key) { return key >= 0 && key < sf::Keyboard::KeyCount; }

    std::bitset<sf::Keyboard::KeyCount> down;
    bool unnamedDown = false;
};
