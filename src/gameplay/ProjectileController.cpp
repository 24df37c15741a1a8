#include "gameplay/ProjectileController.h"

#include "gameplay/Direction.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"

namespace {
const float kBulletForce = 1000.f;
const sf::Vector2f kInitialDirection(0.f, -1.f);
}  // namespace

ProjectileController::ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f bounds)
    : ControllerComponent(std::move(owner), kBulletForce, kInitialDirection), bounds(bounds) {}

void ProjectileController::Fire(sf::Vector2f newDirection) {
    rigidBody->ClearPersistentForces();
    direction = NormaliseDirection(newDirection);
    rigidBody->AddPersistentForce(direction * speed);
}

void ProjectileController::Update(float) {
    const sf::Vector2f p = owner->getPosition();
    if (p.x < 0.f || p.x > bounds.x || p.y < 0.f || p.y > bounds.y) {
        owner->active = false;
    }
}
