#pragma once

#include <SFML/System/Vector2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "world/GameObjectFactory.h"

// One level object with the parts a physics test reaches for.
template <typename Collider>
struct PhysicsPiece {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<RigidBodyComponent> body;
    std::shared_ptr<Collider> collider;
};

using Player = PhysicsPiece<CircleCollisionComponent>;
using Bullet = PhysicsPiece<CircleCollisionComponent>;
using Blocker = PhysicsPiece<BoxCollisionComponent>;

// Players, bullets and blockers made by the game's own factory, so they carry
// the game's tags, masses and shapes, and reach the physics pass in the order
// they are added. Each comes out in play, placed the way play places it:
// players and blockers by their reset, bullets the way a spawner fires them.
class PhysicsScene {
public:
    static constexpr float kPlayerRadius = 32.f;
    static constexpr float kBulletRadius = 8.f;

    Player AddPlayer(sf::Vector2f position, const std::string& name = "Player");
    Bullet AddBullet(sf::Vector2f position, const std::string& name = "Bullet");
    Blocker AddBlocker(sf::Vector2f position, sf::Vector2f size, const std::string& name = "Blocker");

    PhysicsManager& physics = *PhysicsManager::Instance();

private:
    GameObjectFactory factory;
};

// The "Collision between ..." reports of a log, in the order they were written,
// each without its time stamp, level and class.
std::vector<std::string> CollisionReports(const std::string& log);
