/*
 * Clears the last step's contacts, detects over the active bodies, then resolves and integrates,
 * so that Resolve sees only contacts found in this step.
 */
#include "support/LiteralPhysicsPass.h"

#include "objects/GameObject.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"

void LiteralStep(PhysicsManager& physics, float dt) {
    physics.collisions.clear();
    const auto& bodies = physics.bodies;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]->owner->active) {
            continue;
        }
        // Starting at i + 1 meets each pair once, lower index first: 0-1, 0-2, 1-2.
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            if (bodies[j]->owner->active) {
                physics.DetectPair(bodies[i], bodies[j]);
            }
        }
    }
    physics.Resolve();
    physics.Integrate(dt);
}
