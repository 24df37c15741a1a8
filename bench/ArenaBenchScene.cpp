#include "ArenaBenchScene.h"

#include <cstdlib>
#include <iostream>

#include "core/PlayArea.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "support/ArenaPlay.h"
#include "support/ProcessDisplay.h"

namespace {

const int kBlockerColumns = 200;
const int kBlockerRows = 100;
const sf::Vector2f kSmallBlocker(6.f, 6.f);
const float kBlockerMass = 1e30f;

std::shared_ptr<RigidBodyComponent> MakeBlocker(sf::Vector2f position) {
    auto object = std::make_shared<GameObject>("Blocker", ObjectTag::Level | ObjectTag::Blocker, position);
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, kBlockerMass);
    auto box = std::make_shared<BoxCollisionComponent>(false, kSmallBlocker, object, body);
    body->AddCollider(box);
    object->AddComponent(body);
    object->AddComponent(box);
    object->Reset();
    return body;
}

}  // namespace

ArenaPlay& LoadedArena() {
    // The display must outlive the arena's window, so it comes first.
    UsePrivateDisplay();
    static ArenaPlay arena;
    static const bool started = [] {
        std::string error;
        if (!arena.Start(error)) {
            std::cerr << "The arena does not load: " << error << '\n';
            std::exit(1);
        }
        return true;
    }();
    (void)started;
    return arena;
}

void SetActiveBullets(int count) {
    ArenaPlay& arena = LoadedArena();
    GameObjectManager* objects = GameObjectManager::Instance();
    for (const auto& bullet : objects->bullets) {
        bullet->active = false;
    }
    for (const auto& player : objects->players) {
        player->Reset();
    }
    arena.LaunchBullets(count, false);
}

const std::vector<std::shared_ptr<RigidBodyComponent>>& ManyBlockersBodies() {
    static const std::vector<std::shared_ptr<RigidBodyComponent>> bodies = [] {
        std::vector<std::shared_ptr<RigidBodyComponent>> made;
        const sf::Vector2f cell(kPlayArea.x / kBlockerColumns, kPlayArea.y / kBlockerRows);
        for (int row = 0; row < kBlockerRows; ++row) {
            for (int column = 0; column < kBlockerColumns; ++column) {
                made.push_back(MakeBlocker({static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y}));
            }
        }
        LoadedArena();
        for (const auto& player : GameObjectManager::Instance()->players) {
            player->Reset();
            made.push_back(player->GetComponent<RigidBodyComponent>());
        }
        return made;
    }();
    return bodies;
}
