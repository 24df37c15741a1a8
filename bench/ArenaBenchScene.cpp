/*
 * Sets up two scenes on first use and hands back the same ones afterwards. Every route goes
 * through LoadedArena, so whichever call comes first fixes the pool size for the whole process.
 * SetActiveBullets rewrites the state of that one arena, while the blocker map is built beside it
 * and shares only the players' own bodies with it.
 */
#include "ArenaBenchScene.h"

#include <cmath>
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

const std::size_t kManyBlockers = 20000;
// The grid has 220 * 100 = 22,000 cells for 20,000 blockers. On a 1920 x 1080 area a cell is about
// 8.7 x 10.8 pixels, so a clearance circle of radius 100 empties some 333 cells, and four players
// about 1,300, which the spare 2,000 cover.
const int kBlockerColumns = 220;
const int kBlockerRows = 100;
const float kClearance = 100.f;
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

namespace {
unsigned int loadedPool = 0;
}  // namespace

unsigned int LoadedPool() {
    return loadedPool;
}

ArenaPlay& LoadedArena(unsigned int poolSize) {
    // The display must outlive the arena's window, so it comes first.
    UsePrivateDisplay();
    static ArenaPlay arena;
    // Runs once, with the pool size of the first call; later calls skip it and only reach the
    // comparison below.
    static const bool started = [poolSize] {
        std::string error;
        loadedPool = poolSize;
        if (!arena.Start(error, poolSize)) {
            std::cerr << "The arena does not load: " << error << '\n';
            std::exit(1);
        }
        return true;
    }();
    (void)started;
    if (poolSize != loadedPool) {
        std::cerr << "The arena was loaded with a pool of " << loadedPool << " bullets, not " << poolSize
                  << ": run the benchmarks of each pool size on their own\n";
        std::exit(1);
    }
    return arena;
}

void SetActiveBullets(int count) {
    // Asks for the default pool, so an arena loaded with another size ends the process here.
    ArenaPlay& arena = LoadedArena();
    GameObjectManager* objects = GameObjectManager::Instance();
    // Bullets left from an earlier call would add to the count, so the pool is emptied before
    // launching.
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
        LoadedArena();
        const auto players = GameObjectManager::Instance()->GetPlayers();
        // Players start on open floor, as on any map.
        const auto clear = [&](sf::Vector2f at) {
            for (const auto& player : players) {
                const sf::Vector2f d = player->startPosition - at;
                // Measured from the player's start, not its present position, which is why the
                // players are reset below.
                if (std::hypot(d.x, d.y) < kClearance) {
                    return false;
                }
            }
            return true;
        };
        std::vector<std::shared_ptr<RigidBodyComponent>> made;
        const sf::Vector2f cell(kPlayArea.x / kBlockerColumns, kPlayArea.y / kBlockerRows);
        for (int row = 0; row < kBlockerRows && made.size() < kManyBlockers; ++row) {
            for (int column = 0; column < kBlockerColumns && made.size() < kManyBlockers; ++column) {
                const sf::Vector2f at(static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y);
                if (clear(at)) {
                    made.push_back(MakeBlocker(at));
                }
            }
        }
        for (const auto& player : players) {
            player->Reset();
            // The players come last, after all the blockers.
            made.push_back(player->GetComponent<RigidBodyComponent>());
        }
        return made;
    }();
    return bodies;
}
