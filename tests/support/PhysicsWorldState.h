#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "physics/Circle.h"

class PhysicsManager;
class RigidBodyComponent;

// Everything a physics step reads or writes of the bodies registered with the
// pass: owners' flags and places, motion, forces and every collider's shape
// and outline place, so that one step can be taken twice from the same start.
class PhysicsWorldState {
public:
    explicit PhysicsWorldState(const PhysicsManager& physics);

    void Restore(PhysicsManager& physics) const;
    // The first difference from another state, bit for bit, or empty when
    // there is none.
    std::string Difference(const PhysicsWorldState& other) const;

private:
    struct ColliderState {
        Circle circle;
        sf::FloatRect rect;
        sf::Vector2f outlinePosition;
    };
    struct BodyState {
        bool active;
        sf::Vector2f position;
        sf::Vector2f velocity;
        sf::Vector2f acceleration;
        std::vector<sf::Vector2f> forces;
        std::vector<sf::Vector2f> pendingForces;
        std::vector<ColliderState> colliders;
    };

    std::vector<BodyState> bodies;
};

// One contact of a step, by body index, bit for bit.
std::vector<std::string> DescribeContacts(const PhysicsManager& physics);
