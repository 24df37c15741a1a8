#pragma once

#include <SFML/Graphics/Rect.hpp>

#include "physics/Circle.h"

// The outcome of one shape test. `normal` is unit length and axis-aligned.
struct ShapeHit {
    bool hit = false;
    float penetration = 0.f;
    sf::Vector2f normal;
};

// Circles meet when their centres are closer than the square root of the sum
// of their squared radii. No normal is produced.
ShapeHit TestCircleCircle(const Circle& a, const Circle& b);
// The normal points from the box towards the circle's centre.
ShapeHit TestCircleBox(const Circle& circle, const sf::FloatRect& box);
