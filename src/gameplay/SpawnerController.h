#pragma once

#include <memory>
#include <vector>

#include "gameplay/ControllerComponent.h"

class GameObjectManager;

// An invisible turret: every pattern interval it picks a firing pattern at
// random, and on its own clock it fires a volley of pooled bullets in that
// pattern, turned from its facing (`direction`) within its opening angle.
class SpawnerController : public ControllerComponent {
public:
    enum Pattern : int {
        Wave = 0,
        Line = 1,
        Sweep = 2,
        Aiming = 3,
        Multiline = 4,
        Multisweep = 5,
        Random = 6,
        Spiral = 7,
        Multispiral = 8,
    };

    SpawnerController(std::shared_ptr<GameObject> owner, sf::Vector2f facing, float fullAngle);

    void Update(float deltaTime) override;
    // The directions of one volley of the current pattern, in firing order.
    std::vector<sf::Vector2f> VolleyDirections();
    // Takes one bullet per direction from the pool, then places, launches and
    // activates each; a volley of any size gives one shot sound.
    void FireVolley(const std::vector<sf::Vector2f>& directions);
    // As built: clocks at the start, the first pattern, a new random point of
    // the fire clock; how a round that must replay alike begins.
    void Restart();

    GameObjectManager* objects;
    float fireInterval = 10.f;
    float fireTimer;
    float patternInterval = 10.f;
    float patternTimer = 0.f;
    float fullAngle;
    float halfAngle;
    std::shared_ptr<GameObject> target;
    int pattern = Line;

private:
    void DrawFireTimer();
    void ChangePattern();
    void ChooseTarget();
    sf::Vector2f Rotated(float degrees) const;
    float SweepAngle() const;
    float WaveAngle() const;
    float SpiralAngle() const;
    sf::Vector2f AimedDirection();
    sf::Vector2f RandomDirection() const;
};
