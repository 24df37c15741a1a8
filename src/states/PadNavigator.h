#pragma once

#include <SFML/System/Vector2.hpp>
#include <array>

#include "input/GamePads.h"

class Gui;

// Any pad works the screens other than play: the d-pad, or a push of the left
// stick, moves the focus from box to box, and South presses the focused one.
// A stick held over moves once; it moves again after coming back towards the middle.
class PadNavigator {
public:
    // Call once a frame, after the pads are read.
    void Update(Gui& gui);

private:
    // The way a push of this pad's stick points, once per push.
    sf::Vector2f StickStep(int pad);

    std::array<bool, GamePads::kMaxPads> stickPushed{};
};
