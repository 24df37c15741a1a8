#pragma once

#include <SFML/System/Vector2.hpp>

// A stick at rest rarely reads exactly zero: within this distance of the
// centre it counts as let go.
constexpr float kStickDeadZone = 0.25f;

// The stick's push with the dead zone taken out: nothing inside it, and from
// its edge out to the rim the length grows from 0 to 1 in the stick's own
// direction, so a small push moves slowly rather than jumping to a quarter.
// Lengths past the rim (a square stick's corners) count as 1.
sf::Vector2f OutsideDeadZone(sf::Vector2f stick);
