#pragma once

#include <SFML/System/Vector2.hpp>

// A circle collider's shape in world pixels. `position` is the top-left corner
// of the circle's bounding square; the centre is position + (radius, radius).
struct Circle {
    sf::Vector2f position;
    float radius = 0.f;
};
