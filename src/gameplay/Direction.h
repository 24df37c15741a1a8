#pragma once

#include <SFML/System/Vector2.hpp>

// Rescales a direction to about unit length, but only when the whole part of
// its squared length is 2 or more; shorter vectors are left as they are.
sf::Vector2f NormaliseDirection(sf::Vector2f direction);

// The bit-level approximation of 1 / sqrt(s), refined by three Newton steps.
float FastInverseSqrt(float s);
