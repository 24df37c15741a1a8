#include "states/PlayState.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/HitBurst.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectFactory.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "states/GameStateManager.h"
#include "support/Canvas.h"
#include "support/CapturedLog.h"
#include "support/FrameLoopGame.h"
#include "support/FreshProcess.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TextLines.h"

namespace {

const float kFrame = 1.f / 60.f;
const int kManyFrames = 100;

class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareMainMenu();
        states->currentState = states->mainMenuState;
        states->SwitchState("PlayState");
    }

    std::vector<std::shared_ptr<GameObject>> AddPlayers(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto player = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player);
            player->active = true;
            GameObjectManager::Instance()->Add(player);
        }
        return GameObjectManager::Instance()->players;
    }

    // One frame's state update, as the frame loop runs it.
    void Frame() { states->currentState->Update(kFrame); }

    GameStateManager* states = GameStateManager::Instance();
};

struct PlayersCase {
    const char* what;
    std::vector<bool> inPlay;
    bool backToMenu;
};

}  // namespace

TEST_F(PlayStateTest, PlayWithoutPlayersNeverEnds) {
    for (int frame = 0; frame < kManyFrames; ++frame) {
        Frame();
    }
    EXPECT_EQ(states->GetCurrentStateName(), "PlayState");
    EXPECT_FALSE(states->playState->gameOver);
}

TEST_F(PlayStateTest, PlayEndsInTheFrameInWhichNoPlayerIsLeft) {
    const std::vector<PlayersCase> cases = {
        {"the only player in play", {true}, false},
        {"the only player out", {false}, true},
        {"the first out, the second in", {false, true}, false},
        {"the first in, the second out", {true, false}, false},
        {"all of four out", {false, false, false, false}, true},
        {"only the last of four in", {false, false, false, true}, false},
    };
    for (const PlayersCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObjectManager::Instance()->players.clear();
        const auto players = AddPlayers(c.inPlay.size());
        states->currentState = states->playState;
        Frame();
        ASSERT_EQ(states->GetCurrentStateName(), "PlayState");

        for (std::size_t i = 0; i < players.size(); ++i) {
            players[i]->active = c.inPlay[i];
        }
        Frame();

        EXPECT_EQ(states->GetCurrentStateName(), c.backToMenu ? "MainMenuState" : "PlayState");
        EXPECT_EQ(states->playState->gameOver, c.backToMenu);
    }
}

TEST_F(PlayStateTest, NextPlayStartsAfreshAfterAGameOver) {
    const auto players = AddPlayers(2);
    players[0]->active = false;
    players[1]->active = false;
    Frame();
    ASSERT_EQ(states->GetCurrentStateName(), "MainMenuState");

    states->SwitchState("PlayState");
    Frame();

    EXPECT_TRUE(players[0]->active);
    EXPECT_TRUE(players[1]->active);
    EXPECT_EQ(states->GetCurrentStateName(), "PlayState");
    EXPECT_FALSE(states->playState->gameOver);
}

TEST_F(PlayStateTest, GameOverLeftFromAnEarlierPlayEndsAPlayWithoutPlayers) {
    states->playState->gameOver = true;

    Frame();

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
}

namespace {

using Key = sf::Keyboard::Key;

// A key held from one frame of play up to, not including, another.
struct KeyHold {
    Key key;
    int from;
    int to;
};

const int kPlayFrames = 300;
const int kPauseAt = 150;
const int kPausedFrames = 300;
const sf::Vector2f kArena(1920.f, 1080.f);
const sf::Vector2f kPlayerSize(64.f, 64.f);
const sf::Vector2f kBulletSize(16.f, 16.f);

// Player 1 walks into the blocker and pushes against it across the pause;
// player 2 stands under a spawner until late. Nothing changes at the frame
// play pauses on, since a key pressed in the same frame as the pause key may
// be dispatched before or after it.
const std::vector<KeyHold> kPlayScript = {
    {Key::D, 10, 30}, {Key::W, 60, 220}, {Key::E, 100, 101}, {Key::Left, 240, 280}, {Key::RShift, 250, 251},
};
// Keys pressed while paused, which must change nothing; all are up again
// before play resumes.
const std::vector<KeyHold> kPausedNoise = {
    {Key::S, kPauseAt + 20, kPauseAt + 120},
    {Key::E, kPauseAt + 60, kPauseAt + 61},
    {Key::Right, kPauseAt + 100, kPauseAt + 200},
    {Key::RShift, kPauseAt + 150, kPauseAt + 151},
    {Key::Down, kPauseAt + 120, kPauseAt + 130},
};

void HoldKeysOf(const std::vector<KeyHold>& script, int frame, ScriptedKeyboard& keyboard) {
    for (const KeyHold& hold : script) {
        if (frame >= hold.from && frame < hold.to) {
            keyboard.Hold(hold.key);
        }
    }
}

void ReleaseEveryKey(ScriptedKeyboard& keyboard) {
    for (const auto* script : {&kPlayScript, &kPausedNoise}) {
        for (const KeyHold& hold : *script) {
            keyboard.Release(hold.key);
        }
    }
    keyboard.Release(Key::P);
}

// Two players, a blocker, two spawners straight above them about to fire, a
// small bullet pool and two hit bursts, built the way start-up builds them.
void BuildPauseArena(const sf::Texture& tile) {
    GameObjectFactory factory;
    factory.CreateLayer(ObjectTag::Background | ObjectTag::Level, {SpriteAt(tile, {0.f, 0.f})}, 0);
    factory.CreatePlayer({400.f, 600.f}, kPlayerSize, 0, 500.f, 2, SpriteAt(tile, {0.f, 0.f}));
    factory.CreatePlayer({1200.f, 600.f}, kPlayerSize, 1, 500.f, 2, SpriteAt(tile, {0.f, 0.f}));
    factory.CreateBlocker({300.f, 380.f}, {400.f, 40.f});
    factory.CreateSpawner({424.f, 200.f}, {0.f, 1.f}, 90.f);
    factory.CreateSpawner({1224.f, 200.f}, {0.f, 1.f}, 90.f);
    for (int i = 0; i < 12; ++i) {
        factory.CreateBullet(kBulletSize, kArena, SpriteAt(tile, {0.f, 0.f}));
    }
    factory.CreateHitBurst();
    factory.CreateHitBurst();
    auto& objects = GameObjectManager::Instance()->gameObjects;
    int spawner = 0;
    for (const auto& object : objects) {
        if (const auto controller = object->GetComponent<SpawnerController>()) {
            // One fires at once after a change of pattern, the other just
            // before the pause, so its bullet flies through it.
            const bool first = spawner++ == 0;
            controller->fireTimer = first ? 9.9f : 7.6f;
            controller->patternTimer = first ? 9.95f : 0.f;
        }
    }
}

std::string Exact(float value) {
    std::ostringstream text;
    text << std::hexfloat << value;
    return text.str();
}

std::string Exact(sf::Vector2f value) {
    return "(" + Exact(value.x) + ", " + Exact(value.y) + ")";
}

// Everything a frame of play can change, one line per object, written exactly.
std::string PlaySnapshot(const CapturedLog& log) {
    std::ostringstream text;
    const auto lines = log.Lines();
    const auto collisions = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("[RigidBodyComponent]Collision between") != std::string::npos;
    });
    GameObjectManager* objects = GameObjectManager::Instance();
    text << "collision calls " << collisions << "\n";
    text << "bullets fired " << objects->nextBullet << "\n";
    text << "accumulator " << Exact(PhysicsManager::Instance()->accumulator) << "\n";
    text << "state " << GameStateManager::Instance()->GetCurrentStateName() << "\n";
    for (const auto& entry : GameStateManager::Instance()->playState->round.entries) {
        text << "round player " << entry.playerId << " " << Exact(entry.seconds) << (entry.out ? " out" : " in")
             << "\n";
    }
    for (std::size_t i = 0; i < objects->gameObjects.size(); ++i) {
        const GameObject& object = *objects->gameObjects[i];
        text << i << " " << object.name << " active " << object.active << " at " << Exact(object.getPosition())
             << " turned " << Exact(object.getRotation());
        if (const auto body = object.GetComponent<RigidBodyComponent>()) {
            text << " velocity " << Exact(body->velocity) << " acceleration " << Exact(body->acceleration)
                 << " forces " << body->forces.size() << " pending " << body->pendingForces.size();
        }
        if (const auto player = object.GetComponent<PlayerController>()) {
            text << " direction " << Exact(player->direction);
        }
        if (const auto spawner = object.GetComponent<SpawnerController>()) {
            text << " fire timer " << Exact(spawner->fireTimer) << " pattern timer " << Exact(spawner->patternTimer)
                 << " pattern " << spawner->pattern;
        }
        if (const auto burst = object.GetComponent<HitBurst>()) {
            text << " burst age " << Exact(burst->age);
        }
        text << "\n";
    }
    return text.str();
}

// Plays kPlayFrames frames of the script through the frame loop; with a
// pause, player 1's P pauses play before frame kPauseAt and resumes it after
// kPausedFrames more frames, while other keys are pressed.
std::string PlayScriptedRound(bool withPause) {
    const CapturedLog log;
    ScriptedKeyboard keyboard;
    FrameLoopGame loop;
    BindShippedKeys();
    const auto tile = SolidTexture(4, 4, sf::Color::White);
    BuildPauseArena(*tile);
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        for (const auto& component : object->components) {
            if (!component->Init()) {
                return "a component failed to start";
            }
        }
    }
    GameStateManager* states = GameStateManager::Instance();
    states->currentState = states->mainMenuState;
    states->SwitchState("PlayState");

    const int frames = kPlayFrames + (withPause ? kPausedFrames : 0);
    for (int frame = 0; frame < frames; ++frame) {
        const bool paused = withPause && frame > kPauseAt && frame < kPauseAt + kPausedFrames;
        const int playFrame = !withPause || frame <= kPauseAt ? frame : paused ? kPauseAt : frame - kPausedFrames;
        ReleaseEveryKey(keyboard);
        HoldKeysOf(kPlayScript, playFrame, keyboard);
        if (paused) {
            HoldKeysOf(kPausedNoise, frame, keyboard);
        }
        if (withPause && (frame == kPauseAt || frame == kPauseAt + kPausedFrames)) {
            keyboard.Hold(Key::P);
        }
        loop.game.Update(kFrame);
    }
    return PlaySnapshot(log);
}

}  // namespace

TEST(PlayStatePause, SixHundredFramesWithThreeHundredPausedEndExactlyAsThreeHundredUnpaused) {
    UsePrivateDisplay();
    const auto unpaused = RunInFreshProcess([] { return PlayScriptedRound(false); });
    const auto paused = RunInFreshProcess([] { return PlayScriptedRound(true); });
    ASSERT_TRUE(unpaused && paused) << "a run died";

    // The round must be one in which a pause that let anything through would show.
    EXPECT_EQ(unpaused->find("collision calls 0\n"), std::string::npos) << *unpaused;
    EXPECT_EQ(unpaused->find("bullets fired 0\n"), std::string::npos) << *unpaused;
    EXPECT_NE(unpaused->find(" out\n"), std::string::npos) << "a player is hit\n" << *unpaused;
    const auto expected = LinesOf(*unpaused);
    const auto actual = LinesOf(*paused);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "line " << i;
    }
}
