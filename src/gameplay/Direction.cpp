/*
 * Brings longer directions to about unit length by multiplying with an estimated inverse square
 * root.
 */
#include "gameplay/Direction.h"

#include <cstdint>
#include <cstring>

namespace {
const std::uint32_t kMagic = 0x5F3759DF;
const int kNewtonSteps = 3;
}  // namespace

float FastInverseSqrt(float s) {
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    // Halving and negating the bits roughly halves and negates the exponent, which gives Newton
    // its first guess.
    bits = kMagic - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    for (int step = 0; step < kNewtonSteps; ++step) {
        y = y * (1.5f - 0.5f * s * y * y);
    }
    return y;
}

sf::Vector2f NormaliseDirection(sf::Vector2f direction) {
    const float squaredLength = direction.x * direction.x + direction.y * direction.y;
    // The whole part of s is below 2 exactly when s is.
    if (squaredLength < 2.f) {
        return direction;
    }
    // (1, 1) has squared length 2 and becomes about (0.707, 0.707).
    return direction * FastInverseSqrt(squaredLength);
}
