#pragma once

// Angles are held in degrees and turned into radians with this one value of pi,
// so every turn in the game (players facing, spawners sweeping, bursts) agrees.
inline constexpr float kPi = 3.14159f;
inline constexpr float kDegreesToRadians = kPi / 180.f;
inline constexpr float kRadiansToDegrees = 180.f / kPi;
