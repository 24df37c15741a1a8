#pragma once

#include <SFML/System/Vector2.hpp>
#include <bitset>

// The buttons of a pad the game uses, named by their place on the standard
// layout: South is A or Cross, East is B or Circle.
enum class PadButton { South, East, RightShoulder, Start, Back, Up, Down, Left, Right, Count };

// One pad at one moment: the left stick, each axis from -1 to 1 (down and
// right positive, as on screen), and which buttons are down.
class PadState {
public:
    bool IsDown(PadButton button) const { return down.test(Index(button)); }
    void SetDown(PadButton button, bool isDown) { down.set(Index(button), isDown); }

    sf::Vector2f stick;

private:
    static std::size_t Index(PadButton button) { return static_cast<std::size_t>(button); }

    std::bitset<static_cast<std::size_t>(PadButton::Count)> down;
};
