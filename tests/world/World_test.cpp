// The level taken down and built again inside one running game, as a game that
// changes arenas does: nothing piles up, and the new level plays.
#include "world/World.h"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>
#include <cstddef>
#include <memory>
#include <ostream>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ProjectileController.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/RenderManager.h"
#include "states/GameStateManager.h"
#include "support/HeapInUse.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"

namespace {

const int kRebuilds = 100;
const int kWalkFrames = 30;
const int kMostFramesToAHit = 30;

struct RegistrySizes {
    std::size_t objects, players, bullets, updated, drawn, outlined, bodies, keys, actions, textures, sprites;

    static RegistrySizes Now() {
        const GameObjectManager* objects = GameObjectManager::Instance();
        const RenderManager* render = RenderManager::Instance();
        const InputManager* input = InputManager::Instance();
        std::size_t actions = 0;
        for (const auto& [event, callbacks] : input->actions) {
            actions += callbacks.size();
        }
        return {objects->gameObjects.size(),
                objects->players.size(),
                objects->bullets.size(),
                UpdateManager::Instance()->gameObjects.size(),
                render->renderComponents.size(),
                render->debugBodies.size(),
                PhysicsManager::Instance()->bodies.size(),
                input->registeredKeys.size(),
                actions,
                AssetManager::Instance()->textures.size(),
                AssetManager::Instance()->sprites.size()};
    }
    bool operator==(const RegistrySizes& other) const {
        return objects == other.objects && players == other.players && bullets == other.bullets &&
               updated == other.updated && drawn == other.drawn && outlined == other.outlined &&
               bodies == other.bodies && keys == other.keys && actions == other.actions &&
               textures == other.textures && sprites == other.sprites;
    }
};

std::ostream& operator<<(std::ostream& out, const RegistrySizes& sizes) {
    return out << "{objects " << sizes.objects << ", players " << sizes.players << ", bullets " << sizes.bullets
               << ", updated " << sizes.updated << ", drawn " << sizes.drawn << ", outlined " << sizes.outlined
               << ", bodies " << sizes.bodies << ", keys " << sizes.keys << ", actions " << sizes.actions
               << ", textures " << sizes.textures << ", sprites " << sizes.sprites << "}";
}

std::shared_ptr<GameObject> Player(int playerId) {
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (controller && controller->playerId == playerId) {
            return player;
        }
    }
    return nullptr;
}

class RebuiltLevel : public ::testing::Test {
protected:
    void SetUp() override { UsePrivateDisplay(); }

    void Rebuild() {
        game->RebuildLevel();
        ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    }

    ScriptedKeyboard keyboard;
    std::unique_ptr<TestGame> game = std::make_unique<TestGame>(FourPlayerArena());
};

}  // namespace

TEST_F(RebuiltLevel, AHundredRebuildsLeaveTheHeapAndEveryRegistryWhereTheyStarted) {
    const RegistrySizes built = RegistrySizes::Now();
    const std::size_t heapWithLevel = HeapInUse();
    game->game.TakeDownLevel();
    const RegistrySizes takenDown = RegistrySizes::Now();
    const std::size_t heapWithoutLevel = HeapInUse();
    ASSERT_GT(heapWithLevel, heapWithoutLevel);
    EXPECT_LT(takenDown.objects, built.objects);
    EXPECT_EQ(takenDown.players, 0u);
    EXPECT_EQ(takenDown.bullets, built.bullets) << "the pool is kept";
    EXPECT_EQ(takenDown.keys, 0u);
    // The first rebuild may still warm caches that later ones reuse.
    Rebuild();
    const std::size_t heapAtStart = HeapInUse();
    ASSERT_EQ(RegistrySizes::Now(), built);

    for (int i = 0; i < kRebuilds; ++i) {
        Rebuild();
        ASSERT_EQ(RegistrySizes::Now(), built) << "after rebuild " << i + 1;
    }

    // A single level kept by mistake would add all of its own bytes.
    const std::size_t levelBytes = heapWithLevel - heapWithoutLevel;
    const long long growth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapAtStart);
    EXPECT_LT(growth, static_cast<long long>(levelBytes / 4))
        << "one level is " << levelBytes << " bytes; the heap grew by " << growth << " over " << kRebuilds
        << " rebuilds";
    RecordProperty("level_bytes", static_cast<int>(levelBytes));
    RecordProperty("heap_growth_bytes", static_cast<int>(growth));
}

TEST_F(RebuiltLevel, ARebuiltLevelPlaysAPlayerMovesAndABulletHits) {
    Rebuild();
    Rebuild();
    const auto walker = Player(0);
    ASSERT_NE(walker, nullptr);
    const float startX = walker->getPosition().x;
    const sf::Keyboard::Key right = SettingsManager::Instance()->GetKeybind("player1", "right");
    keyboard.Hold(right);
    for (int frame = 0; frame < kWalkFrames; ++frame) {
        game->Frame();
    }
    keyboard.Release(right);
    EXPECT_GT(walker->getPosition().x, startX) << "player 1 walks right";

    const auto target = Player(1);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->active);
    const auto bullet = GameObjectManager::Instance()->GetNextBullet();
    bullet->setPosition(target->getPosition());
    bullet->GetComponent<RigidBodyComponent>()->Update(0.f);
    bullet->GetComponent<ProjectileController>()->Fire({1.f, 0.f});
    bullet->active = true;
    for (int frame = 0; frame < kMostFramesToAHit && target->active; ++frame) {
        game->Frame();
    }
    EXPECT_FALSE(target->active) << "player 2 is hit by the bullet fired onto it";
    EXPECT_TRUE(walker->active) << "player 1, away from the bullet, plays on";
}
