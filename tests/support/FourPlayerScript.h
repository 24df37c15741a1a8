#pragma once

#include <cstdint>

#include "input/KeyboardState.h"

// Four players on the shipped keys wandering, dashing and deflecting, each on
// a rhythm of its own set by the tick alone, so that every frame rate and
// every run sees the same keys at the same tick. Player 1 pauses at
// kPauseTick and plays on kPauseTicks later.
class FourPlayerScript {
public:
    static constexpr std::uint64_t kPauseTick = 3000;
    static constexpr std::uint64_t kPauseTicks = 300;

    // The keyboard at this tick of the play; with `pauses`, player 1's pause key is tapped as said.
    static KeyboardState At(std::uint64_t tick, bool pauses = false);
};
