/*
 * Builds game objects through the factory, then finds each one again as the newest entry in the
 * shared GameObjectManager and puts it into play. CollisionReports works apart from the scene, on
 * log text alone.
 */
#include "support/PhysicsScene.h"

#include <SFML/Graphics/Sprite.hpp>
#include <sstream>

#include "objects/GameObjectManager.h"

namespace {

// Sizes are full widths, twice the radius: 64 x 64 for a player and 16 x 16 for a bullet.
const sf::Vector2f kPlayerSize(2.f * PhysicsScene::kPlayerRadius, 2.f * PhysicsScene::kPlayerRadius);
const sf::Vector2f kBulletSize(2.f * PhysicsScene::kBulletRadius, 2.f * PhysicsScene::kBulletRadius);
const sf::Vector2f kPlayArea(1920.f, 1080.f);
const float kPlayerSpeed = 500.f;
const int kPlayerLayer = 1;
const char* const kCollisionPrefix = "[INFO][RigidBodyComponent]";

template <typename Collider>
PhysicsPiece<Collider> LastBuilt(const std::string& name) {
    // Depends on the factory appending to gameObjects, so call this straight after a Create call,
    // before anything else is added.
    const auto object = GameObjectManager::Instance()->gameObjects.back();
    object->name = name;
    return {object, object->GetComponent<RigidBodyComponent>(), object->GetComponent<Collider>()};
}

}  // namespace

Player PhysicsScene::AddPlayer(sf::Vector2f position, const std::string& name) {
    // The id is the number of players already registered: 0 for the first, 1 for the next. Players
    // left over from earlier scenes count too.
    const int playerId = static_cast<int>(GameObjectManager::Instance()->players.size());
    factory.CreatePlayer(position, kPlayerSize, playerId, kPlayerSpeed, kPlayerLayer, std::make_shared<sf::Sprite>());
    Player player = LastBuilt<CircleCollisionComponent>(name);
    player.object->Reset();
    return player;
}

Bullet PhysicsScene::AddBullet(sf::Vector2f position, const std::string& name) {
    factory.CreateBullet(kBulletSize, kPlayArea, std::make_shared<sf::Sprite>());
    Bullet bullet = LastBuilt<CircleCollisionComponent>(name);
    bullet.object->setPosition(position);
    // The body's per-frame update brings the collider to its owner.
    bullet.body->Update(0.f);
    bullet.object->active = true;
    return bullet;
}

Blocker PhysicsScene::AddBlocker(sf::Vector2f position, sf::Vector2f size, const std::string& name) {
    factory.CreateBlocker(position, size);
    Blocker blocker = LastBuilt<BoxCollisionComponent>(name);
    blocker.object->Reset();
    return blocker;
}

std::vector<std::string> CollisionReports(const std::string& log) {
    const std::string prefix = kCollisionPrefix;
    std::vector<std::string> reports;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const auto at = line.find(prefix + "Collision between ");
        if (at != std::string::npos) {
            // Cuts off everything up to and including the prefix, so
            // "[INFO][RigidBodyComponent]Collision between A and B" becomes "Collision between A
            // and B".
            reports.push_back(line.substr(at + prefix.size()));
        }
    }
    return reports;
}
