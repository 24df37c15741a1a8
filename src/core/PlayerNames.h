#pragma once

#include <array>
#include <string>

// The names the settings, the controllers and the screens share for players
// and what they do, written once so a new action or player is added in one place.

// Bindings exist for four players, "player1" to "player4".
inline constexpr int kMaxPlayers = 4;

namespace PlayerAction {
inline constexpr const char* kUp = "up";
inline constexpr const char* kLeft = "left";
inline constexpr const char* kDown = "down";
inline constexpr const char* kRight = "right";
inline constexpr const char* kDeflect = "deflect";
inline constexpr const char* kDash = "dash";
// In the settings file's order, which every screen lists them in too.
inline constexpr std::array<const char*, 6> kAll = {kUp, kLeft, kDown, kRight, kDeflect, kDash};
}  // namespace PlayerAction

// The 1-based number players see for the 0-based `player`, as text; widened
// first, so a map's largest player number does not overflow.
std::string PlayerNumber(int player);
// The settings section holding the 0-based `player`'s bindings: "player1" for 0.
std::string PlayerSection(int player);
