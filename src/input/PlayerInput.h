#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstdint>

// What one player asks of the game in one tick of the fixed step: the
// actions held, whatever device they came from, and a pad's stick. It is the
// whole of the simulation's input, so a replay records it and plays it back.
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
    // A stick axis pushed to its rim; -128 is never used, so both sides reach the same length.
    static constexpr int kStickRim = 127;

    bool Holds(Action action) const { return (held & action) != 0; }
    void Set(Action action, bool down) { held = static_cast<std::uint8_t>(down ? (held | action) : (held & ~action)); }
    // Takes in a stick's push (the dead zone already out, length at most 1),
    // each axis rounded to a step of 1/127. A push too small for a step still
    // moves: its longer axis keeps one step.
    void SetStick(sf::Vector2f push);
    // The push as steered by: at most 1 long.
    sf::Vector2f Stick() const;
    bool operator==(const PlayerInput& other) const {
        return held == other.held && stickX == other.stickX && stickY == other.stickY;
    }
    bool operator!=(const PlayerInput& other) const { return !(*this == other); }

    std::uint8_t held = 0;
    // Right and down positive, as on screen; 0 when no stick is pushed.
    std::int8_t stickX = 0;
    std::int8_t stickY = 0;
};
