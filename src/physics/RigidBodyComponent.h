#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "objects/Component.h"

class CollisionComponent;

// An object's physical body: the forces on it, its motion and its colliders.
// The physics pass integrates it; the body itself only keeps its colliders on
// its owner each frame and reacts to being hit.
class RigidBodyComponent : public Component {
public:
    RigidBodyComponent(std::shared_ptr<GameObject> owner, float bounciness, float mass);

    // Acts in every physics step until cleared.
    void AddPersistentForce(sf::Vector2f force);
    void ClearPersistentForces();
    // Acts in the next physics step only.
    void AddStepForce(sf::Vector2f force);
    void AddCollider(std::shared_ptr<CollisionComponent> collider);
    void ResetMotion();
    void Update(float deltaTime) override;
    // At rest, its colliders brought to the owner's start.
    void Reset(sf::Vector2f start) override;
    // Called on the earlier body of a touching pair: a player hit by a bullet
    // drops out of play, unless its `withstands` says the bullet leaves it in.
    void OnCollision(std::shared_ptr<RigidBodyComponent> other);

    // How many times a blocker's forces or motion were set, or any body's
    // colliders added: the physics pass indexes the blockers at rest once and
    // looks again only when this count moves. (A blocker's speed is set only
    // through these; the pass's own contacts are watched by the pass.)
    static std::uint64_t BlockerChanges() { return blockerChanges; }

    // Set on a player's body by whatever lets it survive a bullet (a deflect);
    // unset, every bullet takes the player out.
    std::function<bool(GameObject& bullet)> withstands;

    std::vector<sf::Vector2f> forces;
    std::vector<sf::Vector2f> pendingForces;
    sf::Vector2f acceleration;
    sf::Vector2f velocity;
    std::vector<std::shared_ptr<CollisionComponent>> colliders;
    float bounciness;
    float mass;
    float inverseMass;

private:
    void BlockerChanged();

    static std::uint64_t blockerChanges;
};
