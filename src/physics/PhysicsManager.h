#pragma once

#include <memory>
#include <vector>

#include "physics/CollisionData.h"

class RigidBodyComponent;

// The physics pass over every body: finds touching player-bullet and
// player-blocker pairs, reports them, pushes players out of blockers and
// integrates all active bodies.
class PhysicsManager {
public:
    static PhysicsManager* Instance();
    // Releases the components of every body's owner (see GameObject::ReleaseComponents).
    ~PhysicsManager();

    void AddBody(std::shared_ptr<RigidBodyComponent> body);
    // Runs the steps one frame calls for: each is as long as the frame, and
    // they run while the accumulated time exceeds it. Returns the step count.
    int Advance(float frameTime);
    void Step(float dt);

    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<std::shared_ptr<CollisionData>> collisions;
    float accumulator = 0.f;

private:
    PhysicsManager() = default;
    void Detect();
    void DetectPair(const std::shared_ptr<RigidBodyComponent>& a, const std::shared_ptr<RigidBodyComponent>& b);
    void Resolve();
    void Integrate(float dt);
};
