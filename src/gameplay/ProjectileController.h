#pragma once

#include "gameplay/ControllerComponent.h"

// A pooled bullet: launched by a spawner along a direction and switched off
// when it leaves the play area [0, bounds.x] x [0, bounds.y].
class ProjectileController : public ControllerComponent {
public:
    ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f bounds);

    // Replaces the launching force; the velocity left from an earlier flight stays.
    void Fire(sf::Vector2f newDirection);
    void Update(float deltaTime) override;

    sf::Vector2f bounds;
};
