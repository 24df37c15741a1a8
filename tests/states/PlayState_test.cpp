#include "states/PlayState.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <memory>
#include <vector>

#include "core/SettingsManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectFactory.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/GameStateManager.h"

namespace {

const float kFrame = 1.f / 60.f;
const int kManyFrames = 100;

class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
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

TEST(PlayStateBench, PlayersBeyondANumberLoweredOnTheOptionsScreenSitOutTheNextRound) {
    GameObjectFactory factory;
    for (int id = 0; id < 3; ++id) {
        factory.CreatePlayer({100.f + 100.f * id, 300.f}, {64.f, 64.f}, id, 500.f, 1, std::make_shared<sf::Sprite>());
    }
    GameStateManager* states = GameStateManager::Instance();
    states->currentState = states->mainMenuState;
    SettingsManager::Instance()->players = 2;

    states->SwitchState("PlayState");

    std::vector<bool> active;
    for (const auto& player : GameObjectManager::Instance()->players) {
        active.push_back(player->active);
    }
    EXPECT_EQ(active, (std::vector<bool>{true, true, false}));
}

}  // namespace
