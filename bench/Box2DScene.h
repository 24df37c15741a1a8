#pragma once

#include <box2d/box2d.h>

#include <SFML/System/Vector2.hpp>
#include <memory>
#include <utility>
#include <vector>

class RigidBodyComponent;

// The active bodies of a physics scene rebuilt in a Box2D world, as a general
// physics engine would simulate them: players and bullets as circles with
// their masses and velocities, blockers as static boxes of the same sizes,
// players against bullets as sensors, players against blockers solid, every
// other pair filtered out. The bullets keep their persistent forces.
class Box2DScene {
public:
    explicit Box2DScene(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies);

    // One world step of the given length, with the bullets' forces applied.
    void Step(float dt);

private:
    void AddCircle(const RigidBodyComponent& body, bool bullet);
    void AddBox(const RigidBodyComponent& body);

    b2World world{b2Vec2(0.f, 0.f)};
    std::vector<std::pair<b2Body*, b2Vec2>> pushed;
};
