#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "objects/ArenaAllocator.h"

class GameObject;
class HitBurst;
class GameObjectManager;
class PhysicsManager;
class RenderManager;
class RigidBodyComponent;
class SpriteComponent;
class UpdateManager;

// Assembles the five kinds of level object with their components and
// registers them with every manager that must know them. Objects start
// inactive; the game states switch them on. Everything one factory makes lies
// in its own arena, in the order made, so a bullet pool built by one factory
// is one sweep of memory for the frame's walks; the arena lives as long as
// anything made in it.
class GameObjectFactory {
public:
    GameObjectFactory();

    void CreatePlayer(sf::Vector2f position, sf::Vector2f size, int playerId, float speed, int layer,
                      std::shared_ptr<sf::Sprite> sprite);
    void CreateBullet(sf::Vector2f size, sf::Vector2f bounds, std::shared_ptr<sf::Sprite> sprite);
    void CreateSpawner(sf::Vector2f position, sf::Vector2f facing, float fullAngle);
    void CreateBlocker(sf::Vector2f position, sf::Vector2f size);
    // Only background and foreground layers are made; others are refused with a warning.
    void CreateLayer(int layerFlags, std::vector<std::shared_ptr<sf::Sprite>> tileSprites, int layer);
    // A pooled hit flash, drawn over players and bullets; off until play starts it.
    std::shared_ptr<HitBurst> CreateHitBurst();

    // A T in this factory's arena, made just before the objects that will use it.
    template <typename T, typename... Args>
    std::shared_ptr<T> Make(Args&&... args) {
        return MakeInArena<T>(arena, std::forward<Args>(args)...);
    }
    const ObjectArena& Arena() const { return *arena; }

    GameObjectManager* gameObjectManager;
    PhysicsManager* physicsManager;
    RenderManager* renderManager;
    UpdateManager* updateManager;

private:
    std::shared_ptr<ObjectArena> arena;

    // A player or a bullet: listed, drawn, outlined, updated and moved by physics.
    void RegisterMovingObject(const std::shared_ptr<GameObject>& object, const std::shared_ptr<SpriteComponent>& sprite,
                              const std::shared_ptr<RigidBodyComponent>& body);
};
