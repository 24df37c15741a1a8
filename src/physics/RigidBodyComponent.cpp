/*
 * Keeps the forces and motion that the physics pass works on, and settles what a touch between a
 * player and a bullet does. Changes to forces, motion or colliders go through methods that also
 * raise one count shared by all bodies. A blocker's forces written directly would not show in that
 * count.
 */
#include "physics/RigidBodyComponent.h"

#include <limits>

#include "core/Debug.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/CollisionComponent.h"

namespace {
// An unset `withstands` is tested first, because calling an empty std::function throws.
void TakeOutBy(RigidBodyComponent& player, RigidBodyComponent& bullet) {
    if (!player.withstands || !player.withstands(*bullet.owner)) {
        player.owner->active = false;
    }
}
}  // namespace

std::uint64_t RigidBodyComponent::blockerChanges = 0;

RigidBodyComponent::RigidBodyComponent(std::shared_ptr<GameObject> owner, float bounciness, float mass)
    : Component(std::move(owner)),
      bounciness(bounciness),
      mass(mass),
      inverseMass(mass == 0.f ? std::numeric_limits<float>::infinity() : 1.f / mass) {}

void RigidBodyComponent::AddPersistentForce(sf::Vector2f force) {
    BlockerChanged();
    forces.push_back(force);
}

void RigidBodyComponent::ClearPersistentForces() {
    BlockerChanged();
    forces.clear();
}

void RigidBodyComponent::AddStepForce(sf::Vector2f force) {
    BlockerChanged();
    pendingForces.push_back(force);
}

void RigidBodyComponent::AddCollider(std::shared_ptr<CollisionComponent> collider) {
    ++blockerChanges;
    colliders.push_back(std::move(collider));
}

void RigidBodyComponent::BlockerChanged() {
    // A body without an owner counts as a blocker: a needless rise costs one more look, a missed
    // one would leave the index stale.
    if (!owner || (owner->tags & ObjectTag::Blocker)) {
        ++blockerChanges;
    }
}

void RigidBodyComponent::ResetMotion() {
    BlockerChanged();
    // Persistent forces go too, so one that should outlast a reset has to be added again.
    forces.clear();
    pendingForces.clear();
    acceleration = {0.f, 0.f};
    velocity = {0.f, 0.f};
}

void RigidBodyComponent::Reset(sf::Vector2f start) {
    // Places the colliders from `start` itself, so the result does not depend on the owner having
    // moved there yet.
    for (const auto& collider : colliders) {
        collider->SetPosition(start);
    }
    ResetMotion();
}

void RigidBodyComponent::Update(float) {
    for (const auto& collider : colliders) {
        collider->SetPosition(owner->getPosition());
    }
}

void RigidBodyComponent::OnCollision(std::shared_ptr<RigidBodyComponent> other) {
    Debug::Log<RigidBodyComponent>("Collision between " + owner->name + " and " + other->owner->name, LogLevel::Info);
    const bool ownIsPlayer = owner->tags & ObjectTag::Player;
    const bool ownIsBullet = owner->tags & ObjectTag::Bullet;
    const bool otherIsPlayer = other->owner->tags & ObjectTag::Player;
    const bool otherIsBullet = other->owner->tags & ObjectTag::Bullet;
    // Either body may be the earlier one, so both orders are handled; other pairs are only logged.
    if (ownIsPlayer && otherIsBullet) {
        TakeOutBy(*this, *other);
    } else if (ownIsBullet && otherIsPlayer) {
        TakeOutBy(*other, *this);
    }
}
