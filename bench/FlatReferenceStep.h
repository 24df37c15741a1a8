#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <memory>
#include <string>
#include <vector>

#include "physics/Circle.h"

class PhysicsManager;
class RigidBodyComponent;

// The physics step of a scene written as plainly as it can be with every
// body's state in flat arrays of its own: the active bodies copied once, the
// same shape tests, the same contact response and the same integrator, one
// float operation for each of the pass's. It is the floor the shipped pass
// is measured against, and after a step its bodies stand where the pass's do,
// bit for bit (`Difference` tells).
class FlatReferenceStep {
public:
    explicit FlatReferenceStep(const PhysicsManager& physics);

    void Step(float dt);
    // Where the first of its bodies differs from the pass's bodies as they are
    // now (place, speed or being in play), or empty when none does.
    std::string Difference(const PhysicsManager& physics) const;

private:
    // Players and bullets: circles, their top-left corners moved by the step.
    struct Circles {
        std::vector<float> x;
        std::vector<float> y;
        std::vector<float> radius;
        std::vector<float> vx;
        std::vector<float> vy;
        std::vector<float> forceX;
        std::vector<float> forceY;
        std::vector<float> inverseMass;
        std::vector<float> bounciness;
        std::vector<unsigned char> inPlay;
        // Where each one is in the pass's body list.
        std::vector<std::size_t> listed;

        void Add(const RigidBodyComponent& body, const Circle& circle, std::size_t index);
        std::size_t Size() const { return x.size(); }
    };
    // A player against a blocker, found before any contact is resolved.
    struct Contact {
        std::size_t player;
        std::size_t blocker;
        float penetration;
        sf::Vector2f normal;
    };

    void Detect();
    void Resolve();
    void IntegratePlayers(float dt, float damping);
    void IntegrateBullets(float dt, float damping);
    sf::Vector2f StopBeforeBlockers(sf::Vector2f centre, sf::Vector2f displacement) const;

    const PhysicsManager& physics;
    Circles players;
    Circles bullets;
    std::vector<sf::FloatRect> blockers;
    std::vector<float> blockerInverseMass;
    std::vector<Contact> contacts;
};
