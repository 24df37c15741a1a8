#pragma once

#include <cstdint>

// What one player asks of the game in one tick of the fixed step: the
// actions held, whatever device they came from. It is the whole of the
// simulation's input, so a replay records it and plays it back.
struct PlayerInput {
    enum Action : std::uint8_t {
        Up = 1 << 0,
        Left = 1 << 1,
        Down = 1 << 2,
        Right = 1 << 3,
        Deflect = 1 << 4,
        Dash = 1 << 5,
    };
    static constexpr std::uint8_t kEveryAction = Up | Left | Down | Right | Deflect | Dash;

    bool Holds(Action action) const { return (held & action) != 0; }
    void Set(Action action, bool down) { held = static_cast<std::uint8_t>(down ? (held | action) : (held & ~action)); }
    bool operator==(const PlayerInput& other) const { return held == other.held; }
    bool operator!=(const PlayerInput& other) const { return held != other.held; }

    std::uint8_t held = 0;
};
