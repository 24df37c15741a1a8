/*
 * Moves a pooled bullet by a single persistent force: a shot and a deflection both replace that
 * force through Launch, and Update switches the bullet off once it is outside its bounds. The
 * shooter and the sprite's tint are set together, so the colour on screen keeps matching the
 * owner.
 */
#include "gameplay/ProjectileController.h"

#include <cmath>

#include "gameplay/Direction.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/SpriteComponent.h"

namespace {
const float kBulletForce = 1000.f;
const sf::Vector2f kInitialDirection(0.f, -1.f);
}  // namespace

ProjectileController::ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f bounds)
    : ControllerComponent(std::move(owner), kBulletForce, kInitialDirection), bounds(bounds) {}

void ProjectileController::Fire(sf::Vector2f newDirection) {
    SetOwnership(kNoShooter, sf::Color::White);
    Launch(newDirection);
}

void ProjectileController::Deflect(sf::Vector2f outwards, float speedFactor, int by, sf::Color tint) {
    const sf::Vector2f v = rigidBody->velocity;
    // The old speed is the length of the velocity: (3, 4) with a factor of 2 gives 10 along
    // `outwards`. The velocity is turned at once, as a new force alone would only bend the flight
    // gradually.
    rigidBody->velocity = outwards * (std::sqrt(v.x * v.x + v.y * v.y) * speedFactor);
    Launch(outwards);
    SetOwnership(by, tint);
}

void ProjectileController::Launch(sf::Vector2f newDirection) {
    rigidBody->ClearPersistentForces();
    direction = NormaliseDirection(newDirection);
    rigidBody->AddPersistentForce(direction * speed);
}

void ProjectileController::SetOwnership(int by, sf::Color tint) {
    shooter = by;
    if (const auto sprite = owner->GetComponent<SpriteComponent>()) {
        sprite->sprite->setColor(tint);
    }
}

void ProjectileController::Reset(sf::Vector2f) {
    direction = kInitialDirection;
    SetOwnership(kNoShooter, sf::Color::White);
}

void ProjectileController::Update(float) {
    const sf::Vector2f p = owner->getPosition();
    // A bullet exactly on an edge is still in play.
    if (p.x < 0.f || p.x > bounds.x || p.y < 0.f || p.y > bounds.y) {
        owner->active = false;
        SetOwnership(kNoShooter, sf::Color::White);
    }
}
