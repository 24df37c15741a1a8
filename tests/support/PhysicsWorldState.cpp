/*
 * Copies the state of each registered body and its colliders, writes it back on request and
 * compares two copies by their bits. Bodies and colliders are matched by index alone, so nothing
 * may be added, removed or reordered between taking a state and restoring or comparing it.
 * DescribeContacts turns the contacts of the last step into text that can be compared in the same
 * way.
 */
#include "support/PhysicsWorldState.h"

#include <cstring>
#include <sstream>

#include "objects/GameObject.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"

namespace {

// Stricter than ==, which takes 0 and -0 as equal, and also usable for NaN, which == never finds
// equal to itself.
bool SameBits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

bool SameBits(sf::Vector2f a, sf::Vector2f b) {
    return SameBits(&a.x, &b.x, sizeof a.x) && SameBits(&a.y, &b.y, sizeof a.y);
}

// Order matters: the same forces queued in another order count as different, since adding floats
// in another order can change the sum.
bool SameBits(const std::vector<sf::Vector2f>& a, const std::vector<sf::Vector2f>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

std::size_t IndexOf(const PhysicsManager& physics, const std::shared_ptr<RigidBodyComponent>& body) {
    for (std::size_t i = 0; i < physics.bodies.size(); ++i) {
        if (physics.bodies[i] == body) {
            return i;
        }
    }
    // One past the last index stands for a body that is not registered.
    return physics.bodies.size();
}

}  // namespace

PhysicsWorldState::PhysicsWorldState(const PhysicsManager& physics) {
    for (const auto& body : physics.bodies) {
        // The initialisers follow the order of the members in BodyState; the empty braces are the
        // colliders, filled in below.
        BodyState state{body->owner->active, body->owner->getPosition(), body->velocity, body->acceleration,
                        body->forces, body->pendingForces, {}};
        for (const auto& collider : body->colliders) {
            // Zeroed first, because a circle leaves rect unset and a box leaves circle unset, and
            // Difference compares both for every collider.
            ColliderState shape{};
            if (const auto circle = std::dynamic_pointer_cast<CircleCollisionComponent>(collider)) {
                shape.circle = circle->circle;
                shape.outlinePosition = circle->Outline().getPosition();
            } else if (const auto box = std::dynamic_pointer_cast<BoxCollisionComponent>(collider)) {
                shape.rect = box->rect;
                shape.outlinePosition = box->shape.getPosition();
            }
            state.colliders.push_back(shape);
        }
        bodies.push_back(state);
    }
}

// Writes through the live objects, so the bodies must still be those the state was taken from. The
// list of contacts is not part of the state and stays as it is.
void PhysicsWorldState::Restore(PhysicsManager& physics) const {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        RigidBodyComponent& body = *physics.bodies[i];
        const BodyState& state = bodies[i];
        body.owner->active = state.active;
        body.owner->setPosition(state.position);
        body.velocity = state.velocity;
        body.acceleration = state.acceleration;
        body.forces = state.forces;
        body.pendingForces = state.pendingForces;
        for (std::size_t c = 0; c < body.colliders.size(); ++c) {
            const ColliderState& shape = state.colliders[c];
            if (const auto circle = std::dynamic_pointer_cast<CircleCollisionComponent>(body.colliders[c])) {
                circle->circle = shape.circle;
            } else if (const auto box = std::dynamic_pointer_cast<BoxCollisionComponent>(body.colliders[c])) {
                box->rect = shape.rect;
                box->shape.setPosition(shape.outlinePosition);
            }
        }
    }
}

// Stops at the first mismatch, body by body, and names it: "body 2: forces" means bodies 0 and 1
// agree in full and body 2 agrees in flag, position, velocity and acceleration.
std::string PhysicsWorldState::Difference(const PhysicsWorldState& other) const {
    if (bodies.size() != other.bodies.size()) {
        return "different body counts";
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const BodyState& a = bodies[i];
        const BodyState& b = other.bodies[i];
        const std::string where = "body " + std::to_string(i) + ": ";
        if (a.active != b.active) {
            return where + "active flag";
        }
        if (!SameBits(a.position, b.position) || !SameBits(a.velocity, b.velocity) ||
            !SameBits(a.acceleration, b.acceleration)) {
            return where + "position, velocity or acceleration";
        }
        if (!SameBits(a.forces, b.forces) || !SameBits(a.pendingForces, b.pendingForces)) {
            return where + "forces";
        }
        // Runs over this state's colliders and indexes the other's with the same number, so both
        // must come from bodies with equal collider counts.
        for (std::size_t c = 0; c < a.colliders.size(); ++c) {
            const ColliderState& x = a.colliders[c];
            const ColliderState& y = b.colliders[c];
            if (!SameBits(x.circle.position, y.circle.position) ||
                !SameBits(&x.circle.radius, &y.circle.radius, sizeof x.circle.radius) ||
                !SameBits(&x.rect, &y.rect, sizeof x.rect) || !SameBits(x.outlinePosition, y.outlinePosition)) {
                return where + "collider " + std::to_string(c);
            }
        }
    }
    return "";
}

std::vector<std::string> DescribeContacts(const PhysicsManager& physics) {
    std::vector<std::string> contacts;
    for (const auto& contact : physics.collisions) {
        std::ostringstream line;
        std::uint32_t penetration;
        // Prints the raw bits in hex, which keeps differences that rounding to decimal would hide.
        // Bodies 0 and 2 with penetration 1.5 and normal (1, 0) give "0-2 3fc00000 1,0".
        std::memcpy(&penetration, &contact->penetration, sizeof penetration);
        line << IndexOf(physics, contact->a) << '-' << IndexOf(physics, contact->b) << ' ' << std::hex << penetration
             << ' ' << contact->normal.x << ',' << contact->normal.y;
        contacts.push_back(line.str());
    }
    return contacts;
}
