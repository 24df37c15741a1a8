#include "gameplay/CpuPilot.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ProjectileController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"
#include "support/FreshProcess.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "world/GameObjectFactory.h"

// The pilots played through the real frame loop: their actions go through
// the player controller into the physics pass, as a CPU player's do in play.

namespace {

using Key = sf::Keyboard::Key;

const sf::Vector2f kPlayerSize(64.f, 64.f);
const float kPlayerRadius = 32.f;
const sf::Vector2f kBulletSize(16.f, 16.f);
const float kBulletRadius = 8.f;
const float kPlayerSpeed = 500.f;
const int kLayer = 1;
const float kDegreesToRadians = 3.14159265f / 180.f;
const sf::Vector2f kOpenFloor(960.f, 540.f);
const float kApproachDistance = 500.f;
const CpuSkill kSkills[] = {CpuSkill::Easy, CpuSkill::Normal, CpuSkill::Hard};

float Length(sf::Vector2f v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

sf::Vector2f CentreOf(const GameObject& object) {
    const auto circle = object.GetComponent<CircleCollisionComponent>();
    return circle->circle.position + sf::Vector2f(circle->circle.radius, circle->circle.radius);
}

class CpuPilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindShippedKeys();
        // Play falls back to the menu when its last player is out.
        PrepareMainMenu();
        SettingsManager::Instance()->devices = {};
    }

    void SteerWithCpu(int playerId, CpuSkill skill) {
        SettingsManager::Instance()->devices[playerId] = PlayerDevice::Cpu();
        SettingsManager::Instance()->cpuSkills[playerId] = skill;
    }

    // A player whose circle starts centred on `centre`, started as at start-up.
    std::shared_ptr<GameObject> AddPlayer(int playerId, sf::Vector2f centre) {
        const sf::Vector2f topLeft = centre - sf::Vector2f(kPlayerRadius, kPlayerRadius);
        factory.CreatePlayer(topLeft, kPlayerSize, playerId, kPlayerSpeed, kLayer, std::make_shared<sf::Sprite>());
        auto player = GameObjectManager::Instance()->players.back();
        StartComponents(*player);
        return player;
    }

    void AddBlocker(sf::FloatRect box) {
        factory.CreateBlocker({box.left, box.top}, {box.width, box.height});
        StartComponents(*GameObjectManager::Instance()->gameObjects.back());
    }

    // A turret's bullet at `centre`, flying at `velocity` with the turret's push along it.
    std::shared_ptr<GameObject> FireBullet(sf::Vector2f centre, sf::Vector2f velocity) {
        factory.CreateBullet(kBulletSize, {1920.f, 1080.f}, std::make_shared<sf::Sprite>());
        auto bullet = GameObjectManager::Instance()->bullets.back();
        StartComponents(*bullet);
        const sf::Vector2f topLeft = centre - sf::Vector2f(kBulletRadius, kBulletRadius);
        bullet->setPosition(topLeft);
        bullet->GetComponent<CircleCollisionComponent>()->SetPosition(topLeft);
        bullet->GetComponent<ProjectileController>()->Fire(velocity / Length(velocity));
        bullet->GetComponent<RigidBodyComponent>()->velocity = velocity;
        bullet->active = true;
        return bullet;
    }

    static void StartComponents(GameObject& object) {
        for (const auto& component : object.components) {
            ASSERT_TRUE(component->Init());
        }
    }

    // Play begins with every level object at its start.
    void EnterPlay() { ASSERT_TRUE(test.game.EnterState("PlayState")); }

    void PlayFor(float seconds) {
        for (float played = 0.f; played < seconds; played += TestGame::kFrameSeconds) {
            test.Frame();
        }
    }

    TestGame test;
    GameObjectFactory factory;
};

struct Approach {
    float degrees;
    float speed;
};

// From every side, at a turret's top speed and at the speeds of deflected bullets.
std::vector<Approach> Approaches() {
    std::vector<Approach> approaches;
    for (const float speed : {300.f, 500.f, 800.f}) {
        for (int side = 0; side < 8; ++side) {
            approaches.push_back({45.f * static_cast<float>(side), speed});
        }
    }
    return approaches;
}

std::string Describe(const Approach& approach) {
    return "from " + std::to_string(static_cast<int>(approach.degrees)) + " degrees at " +
           std::to_string(static_cast<int>(approach.speed)) + " px/s";
}

sf::Vector2f Bearing(float degrees) {
    return {std::cos(degrees * kDegreesToRadians), std::sin(degrees * kDegreesToRadians)};
}

}  // namespace

class CpuPilotDodgeTest : public CpuPilotTest {
protected:
    // Whether a lone player on open floor is still in play once a bullet aimed
    // straight at its centre has come and gone.
    bool Survives(const Approach& approach) {
        test.game.TakeDownLevel();
        const auto player = AddPlayer(0, kOpenFloor);
        EnterPlay();
        const sf::Vector2f from = Bearing(approach.degrees);
        FireBullet(kOpenFloor + from * kApproachDistance, -from * approach.speed);
        PlayFor(3.f);
        return player->active;
    }
};

TEST_F(CpuPilotDodgeTest, NobodyAtTheKeysIsHitByEveryApproach) {
    for (const Approach& approach : Approaches()) {
        EXPECT_FALSE(Survives(approach)) << Describe(approach);
    }
}

TEST_F(CpuPilotDodgeTest, EverySkillDodgesABulletAimedStraightAtItFromAnySideAtAnySpeed) {
    for (const CpuSkill skill : kSkills) {
        SteerWithCpu(0, skill);
        for (const Approach& approach : Approaches()) {
            EXPECT_TRUE(Survives(approach)) << NameOf(skill) << ", " << Describe(approach);
        }
    }
}

TEST_F(CpuPilotTest, NeverPushesIntoABlockerForMoreThanAMoment) {
    // A pen with one way out, and bullets crossing the floor outside it.
    const sf::FloatRect walls[] = {{700.f, 300.f, 520.f, 40.f},
                                   {700.f, 300.f, 40.f, 480.f},
                                   {1180.f, 300.f, 40.f, 480.f},
                                   {700.f, 740.f, 200.f, 40.f},
                                   {1020.f, 740.f, 200.f, 40.f}};
    for (const CpuSkill skill : kSkills) {
        test.game.TakeDownLevel();
        for (const auto& wall : walls) {
            AddBlocker(wall);
        }
        SteerWithCpu(0, skill);
        const auto player = AddPlayer(0, {960.f, 500.f});
        EnterPlay();
        for (int bullet = 0; bullet < 6; ++bullet) {
            FireBullet({100.f + 300.f * bullet, 1000.f}, {0.f, -250.f});
        }
        const auto controller = player->GetComponent<PlayerController>();
        const float moment = 0.25f;
        float pushing = 0.f;
        float longest = 0.f;
        for (int frame = 0; frame < 20 * 60 && player->active; ++frame) {
            test.Frame();
            const sf::Vector2f centre = CentreOf(*player);
            bool intoWall = false;
            for (const auto& wall : walls) {
                const sf::Vector2f nearest(std::clamp(centre.x, wall.left, wall.left + wall.width),
                                           std::clamp(centre.y, wall.top, wall.top + wall.height));
                const sf::Vector2f toWall = nearest - centre;
                const bool touching = Length(toWall) < kPlayerRadius + 1.f;
                intoWall = intoWall || (touching && toWall.x * controller->direction.x +
                                                            toWall.y * controller->direction.y > 0.f);
            }
            pushing = intoWall ? pushing + TestGame::kFrameSeconds : 0.f;
            longest = std::max(longest, pushing);
        }
        EXPECT_LE(longest, moment) << NameOf(skill);
    }
}

TEST_F(CpuPilotTest, PressesOnlyItsOwnPlayersActionsAndIgnoresThatPlayersKeys) {
    ScriptedKeyboard keyboard;
    SteerWithCpu(2, CpuSkill::Hard);
    SettingsManager::Instance()->deflect = true;
    // Where each of the four players is, frame by frame, with player 3's own keys held or not.
    const auto play = [&](bool holdCpuKeys) {
        test.game.TakeDownLevel();
        std::vector<std::shared_ptr<GameObject>> players;
        for (int id = 0; id < 4; ++id) {
            players.push_back(AddPlayer(id, {400.f + 350.f * id, 540.f}));
        }
        EnterPlay();
        // Player 3's keys, as a person beside the CPU might press them: up, left, deflect, dash.
        for (const Key key : {Key::I, Key::J, Key::U, Key::O}) {
            holdCpuKeys ? keyboard.Hold(key) : keyboard.Release(key);
        }
        FireBullet(CentreOf(*players[2]) + sf::Vector2f(0.f, -400.f), {0.f, 400.f});
        std::vector<std::vector<sf::Vector2f>> paths(4);
        for (int frame = 0; frame < 120; ++frame) {
            test.Frame();
            for (int id = 0; id < 4; ++id) {
                paths[id].push_back(CentreOf(*players[id]));
            }
        }
        return paths;
    };
    // The first play in a process goes a little differently from the later
    // ones in the clang build, keys or not, so two later plays are compared.
    play(false);
    const auto alone = play(false);
    const auto withKeys = play(true);
    EXPECT_EQ(alone[2], withKeys[2]) << "player 3's keys changed what the CPU did";
    EXPECT_GT(Length(alone[2].back() - alone[2].front()), kPlayerRadius) << "the CPU moved";
    for (const int id : {0, 1, 3}) {
        for (const auto& path : {alone[id], withKeys[id]}) {
            EXPECT_EQ(path.back(), path.front()) << "player " << id + 1 << " moved";
        }
    }
    SettingsManager::Instance()->deflect = false;
}

TEST_F(CpuPilotTest, HardDeflectsABulletBackTowardsTheRivalItCameFromAndNormalNeverDeflects) {
    SettingsManager::Instance()->deflect = true;
    for (const CpuSkill skill : {CpuSkill::Hard, CpuSkill::Normal}) {
        test.game.TakeDownLevel();
        SteerWithCpu(0, skill);
        const auto cpu = AddPlayer(0, kOpenFloor);
        AddPlayer(1, kOpenFloor + sf::Vector2f(600.f, 0.f));
        EnterPlay();
        // Out of the rival, straight at the CPU: turned back outwards, it flies
        // at the rival. Near enough to reach it within what hard foresees, or
        // hard could roam off its line before it sees it.
        const auto bullet = FireBullet(kOpenFloor + sf::Vector2f(300.f, 0.f), {-500.f, 0.f});
        PlayFor(1.5f);
        const int shooter = bullet->GetComponent<ProjectileController>()->shooter;
        if (skill == CpuSkill::Hard) {
            EXPECT_EQ(shooter, 0) << "hard deflected the bullet";
        } else {
            EXPECT_EQ(shooter, ProjectileController::kNoShooter) << "normal deflected";
        }
        EXPECT_TRUE(cpu->active) << NameOf(skill);
    }
    SettingsManager::Instance()->deflect = false;
}

TEST_F(CpuPilotTest, FirstActsAfterItsReactionTime) {
    const std::pair<CpuSkill, float> reactions[] = {
        {CpuSkill::Easy, 0.25f}, {CpuSkill::Normal, 0.2f}, {CpuSkill::Hard, 0.05f}};
    for (const auto& [skill, reaction] : reactions) {
        test.game.TakeDownLevel();
        SteerWithCpu(0, skill);
        const auto player = AddPlayer(0, kOpenFloor);
        EnterPlay();
        FireBullet(kOpenFloor + sf::Vector2f(0.f, -500.f), {0.f, 300.f});
        const auto controller = player->GetComponent<PlayerController>();
        float waited = 0.f;
        while (controller->direction == sf::Vector2f(0.f, 0.f) && waited < 1.f) {
            test.Frame();
            waited += TestGame::kFrameSeconds;
        }
        // It sees in the first frame and acts within the frame its reaction ends.
        EXPECT_NEAR(waited, reaction, 1.5f * TestGame::kFrameSeconds) << NameOf(skill);
    }
}

namespace {

// Four CPU players of mixed skills on the shipped arena, the C library's
// numbers seeded with `seed`: where every player is, once a second, for 20 s.
std::string PlayCpuRound(unsigned int seed) {
    std::srand(seed);
    TestGame::Options options = FourPlayerArena();
    options.firstState = "MainMenuState";
    TestGame test(options);
    const CpuSkill skills[] = {CpuSkill::Hard, CpuSkill::Normal, CpuSkill::Easy, CpuSkill::Hard};
    for (int id = 0; id < 4; ++id) {
        SettingsManager::Instance()->devices[id] = PlayerDevice::Cpu();
        SettingsManager::Instance()->cpuSkills[id] = skills[id];
    }
    if (!test.game.EnterState("PlayState")) {
        return "play does not start";
    }
    std::ostringstream trace;
    trace.precision(9);
    for (int second = 1; second <= 20; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            test.Frame();
        }
        for (const auto& player : GameObjectManager::Instance()->players) {
            const sf::Vector2f centre = CentreOf(*player);
            trace << centre.x << ' ' << centre.y << ' ' << player->active << ' ';
        }
        trace << '\n';
    }
    return trace.str();
}

}  // namespace

TEST(CpuRound, TheSameSeedAndFramesPlayTheSameRoundBetweenCpuPlayersTwice) {
    UsePrivateDisplay();
    const auto first = RunInFreshProcess([] { return PlayCpuRound(3); });
    const auto again = RunInFreshProcess([] { return PlayCpuRound(3); });
    const auto otherSeed = RunInFreshProcess([] { return PlayCpuRound(4); });
    ASSERT_TRUE(first && again && otherSeed) << "a run died";
    EXPECT_EQ(*first, *again);
    // The trace shows the play: another seed's turrets make the players move otherwise.
    EXPECT_NE(*first, *otherSeed);
}
