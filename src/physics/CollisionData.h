#pragma once

#include <SFML/System/Vector2.hpp>
#include <memory>

class RigidBodyComponent;

// One contact of a physics step; `a` comes before `b` in the body list and
// `normal` points from b towards a.
struct CollisionData {
    std::shared_ptr<RigidBodyComponent> a;
    std::shared_ptr<RigidBodyComponent> b;
    float penetration = 0.f;
    sf::Vector2f normal;
};
