#pragma once

#include <SFML/Graphics/Color.hpp>

#include "gameplay/ControllerComponent.h"

// A pooled bullet: launched by a spawner along a direction and switched off
// when it leaves the play area [0, bounds.x] x [0, bounds.y]. A deflected
// bullet belongs to the player who deflected it until it goes back to the pool.
class ProjectileController : public ControllerComponent {
public:
    static constexpr int kNoShooter = -1;

    ProjectileController(std::shared_ptr<GameObject> owner, sf::Vector2f bounds);

    // A turret's shot: replaces the launching force; the velocity left from an
    // earlier flight stays.
    void Fire(sf::Vector2f newDirection);
    // Sends the bullet along the unit vector `outwards`, its speed multiplied
    // by `speedFactor`, as the bullet of player `by`, tinted `tint`.
    void Deflect(sf::Vector2f outwards, float speedFactor, int by, sf::Color tint);
    void Update(float deltaTime) override;
    // Back to the pool as built: a turret's bullet, facing its first way.
    void Reset(sf::Vector2f start) override;

    sf::Vector2f bounds;
    // The 0-based player the bullet belongs to, or kNoShooter for a turret's.
    int shooter = kNoShooter;

private:
    void Launch(sf::Vector2f newDirection);
    void SetOwnership(int by, sf::Color tint);
};
