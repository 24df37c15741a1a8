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
#include "objects/ObjectTag.h"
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
// Bounds the wait, so that a bullet that misses fails the test instead of looping for ever.
const int kMostFramesToAHit = 30;

// A count of what each manager holds at one moment. The fields share one type and are filled by
// position, so their order must match the list in Now(). A new field has to be added there, in the
// comparison and in the printout.
struct RegistrySizes {
    std::size_t objects, players, bullets, updated, drawn, outlined, bodies, keys, actions, textures, sprites;

    // Reads the managers' singletons, so it describes whichever game is running at the time of the
    // call.
    static RegistrySizes Now() {
        const GameObjectManager* objects = GameObjectManager::Instance();
        const RenderManager* render = RenderManager::Instance();
        const InputManager* input = InputManager::Instance();
        // Counts callbacks, not events: an event that gets the same callback registered again on
        // each rebuild would still be one entry in the map.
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

// GoogleTest uses this to print both sides when a comparison fails, so the message shows which
// registry differs. It finds the operator through the type's own namespace.
std::ostream& operator<<(std::ostream& out, const RegistrySizes& sizes) {
    return out << "{objects " << sizes.objects << ", players " << sizes.players << ", bullets " << sizes.bullets
               << ", updated " << sizes.updated << ", drawn " << sizes.drawn << ", outlined " << sizes.outlined
               << ", bodies " << sizes.bodies << ", keys " << sizes.keys << ", actions " << sizes.actions
               << ", textures " << sizes.textures << ", sprites " << sizes.sprites << "}";
}

// Searches by the controller's id, not by place in the list, and returns null if no player has it.
// Callers check for that before use.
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

    // Rebuilding is followed by entering the play state again. A failed ASSERT here returns from
    // this helper only, not from the test that called it.
    void Rebuild() {
        game->RebuildLevel();
        ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    }

    ScriptedKeyboard keyboard;
    std::unique_ptr<TestGame> game = std::make_unique<TestGame>(FourPlayerArena());
};

}  // namespace

// Compares against two baselines: the registry counts of the first level, which must come back
// exactly, and the heap after one rebuild, which may drift a little. The first take-down also
// measures how much heap a level occupies, which sets the scale for that drift.
TEST_F(RebuiltLevel, AHundredRebuildsLeaveTheHeapAndEveryRegistryWhereTheyStarted) {
    const RegistrySizes built = RegistrySizes::Now();
    const std::size_t heapWithLevel = HeapInUse();
    game->game.TakeDownLevel();
    const RegistrySizes takenDown = RegistrySizes::Now();
    const std::size_t heapWithoutLevel = HeapInUse();
    // Also guarantees that the unsigned subtraction for `levelBytes` below can't wrap.
    ASSERT_GT(heapWithLevel, heapWithoutLevel);
    // Fewer, not none, since the bullets outlive the level.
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
    // Signed, so that a heap that has shrunk gives a negative growth instead of a huge one.
    const long long growth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapAtStart);
    // The allowance covers all the rebuilds together. If a level took 4,000,000 bytes, growth
    // would have to stay below 1,000,000, an average of under 10,000 for each of the 100 rebuilds.
    EXPECT_LT(growth, static_cast<long long>(levelBytes / 4))
        << "one level is " << levelBytes << " bytes; the heap grew by " << growth << " over " << kRebuilds
        << " rebuilds";
    RecordProperty("level_bytes", static_cast<int>(levelBytes));
    RecordProperty("heap_growth_bytes", static_cast<int>(growth));
}

// Counts alone don't show that a rebuilt level works, so this one is played: input has to reach
// the new player, and a collision has to reach the new target.
TEST_F(RebuiltLevel, ARebuiltLevelPlaysAPlayerMovesAndABulletHits) {
    Rebuild();
    Rebuild();
    // Looked up after the rebuilds, because players belong to the level and are replaced with it.
    const auto walker = Player(0);
    ASSERT_NE(walker, nullptr);
    const float startX = walker->getPosition().x;
    // Ids start at 0 but the settings names at 1, so player 0 is "player1". Asking for the binding
    // keeps the test independent of the key chosen.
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
    // Stands in for a turret: the bullet is put right on the target and fired to the right. No
    // frame runs until it is placed, fired and active.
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

namespace {

const unsigned int kLargePool = 20000;
const int kMostFramesToFire = 600;
const int kMostFramesToReturn = 30;

// Walks the whole pool, as bullets stay in the list whether or not they are in flight.
int ActiveBullets() {
    int active = 0;
    for (const auto& bullet : GameObjectManager::Instance()->bullets) {
        active += bullet->active ? 1 : 0;
    }
    return active;
}

TestGame::Options ArenaWithPoolOf(unsigned int bullets) {
    TestGame::Options options = FourPlayerArena();
    options.settings.push_back({"bullets", std::to_string(bullets)});
    return options;
}

}  // namespace

// Ties the arena's own settings to the default pool size, so the large pool below is a real
// departure from it.
TEST(BulletPool, TheShippedSettingsBuildTheUsualPool) {
    UsePrivateDisplay();
    TestGame game(FourPlayerArena());
    EXPECT_EQ(GameObjectManager::Instance()->bullets.size(), SettingsManager::kDefaultBullets);
}

// First lets the turrets use the large pool by themselves, then puts all of it in flight at once
// and checks that the last bullet hits and the others come back.
TEST(BulletPool, AnArenaWithTwentyThousandBulletsPlaysTheyFireHitAndReturn) {
    UsePrivateDisplay();
    TestGame game(ArenaWithPoolOf(kLargePool));
    GameObjectManager* objects = GameObjectManager::Instance();
    ASSERT_EQ(objects->bullets.size(), kLargePool);
    std::size_t bulletBodies = 0;
    // The physics manager holds bodies of other objects as well, so the bullets' are picked out by
    // their owner's tag.
    for (const auto& body : PhysicsManager::Instance()->bodies) {
        bulletBodies += (body->owner->tags & ObjectTag::Bullet) ? 1 : 0;
    }
    EXPECT_EQ(bulletBodies, kLargePool) << "every bullet has a body";

    // The turrets fire from the pool on their own.
    int frame = 0;
    // Stops at the first shot. `frame` is declared outside the loop because the failure message
    // reports it.
    for (; frame < kMostFramesToFire && ActiveBullets() == 0; ++frame) {
        game.Frame();
    }
    ASSERT_GT(ActiveBullets(), 0) << "no turret fired in " << frame << " frames";

    // Every bullet in flight at once, the last of the pool onto player 2,
    // every other one from the top edge straight out of play.
    const auto target = Player(1);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->active);
    // The turrets have already moved this on. Starting from 0, the loop hands out the pool once in
    // order, so its last turn gets the pool's last bullet.
    objects->nextBullet = 0;
    for (unsigned int i = 0; i < kLargePool; ++i) {
        const auto bullet = objects->GetNextBullet();
        const bool last = i + 1 == kLargePool;
        // The others are spread over x from 10 to 1909, starting again at 10 every 1900 bullets,
        // at a height of 2 and flying upwards.
        bullet->setPosition(last ? target->getPosition()
                                 : sf::Vector2f(static_cast<float>(i % 1900) + 10.f, 2.f));
        bullet->GetComponent<RigidBodyComponent>()->Update(0.f);
        bullet->GetComponent<ProjectileController>()->Fire(last ? sf::Vector2f(1.f, 0.f) : sf::Vector2f(0.f, -1.f));
        bullet->active = true;
    }
    // Also shows that no bullet was handed out twice, since the count would then fall short.
    ASSERT_EQ(ActiveBullets(), static_cast<int>(kLargePool));
    for (frame = 0; frame < kMostFramesToReturn && target->active; ++frame) {
        game.Frame();
    }
    EXPECT_FALSE(target->active) << "player 2 is hit by the pool's last bullet";

    // Runs its full length with no early end, giving the bullets sent upwards time to return.
    for (frame = 0; frame < kMostFramesToReturn; ++frame) {
        game.Frame();
    }
    // The turrets take bullets from the pool's start again; the rest of those
    // sent out of play must all be back.
    const unsigned int refired = objects->nextBullet % kLargePool;
    int stillOut = 0;
    // Leaves out the last bullet, which was aimed at the player. With 40 refired, it checks
    // indices 40 to 19998, which is 19959 bullets, or 20000 - 1 - 40.
    for (unsigned int i = refired; i + 1 < kLargePool; ++i) {
        stillOut += objects->bullets[i]->active ? 1 : 0;
    }
    EXPECT_EQ(stillOut, 0) << "of the " << kLargePool - 1 - refired << " bullets sent out of play";
    // Keeps the check above meaningful: if the turrets had used up nearly the whole pool, few
    // bullets would have been left to count.
    EXPECT_LT(refired, kLargePool / 2) << "the pool was handed out from its start again";
}
