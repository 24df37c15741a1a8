#include <gtest/gtest.h>

#include <SFML/System/Time.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/Game.h"
#include "core/FixedStep.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"
#include "replay/StateHash.h"
#include "states/GameStateManager.h"
#include "support/FourPlayerScript.h"
#include "support/ProcessDisplay.h"
#include "support/TestGame.h"

// The frame loop with the fixed step: real time paid out in ticks, the game
// the same whatever the frame rate.
namespace {

const std::uint64_t kSeed = 20261221;

TestGame::Options FixedStepArena() {
    TestGame::Options options = FourPlayerArena();
    options.settings = {{"players", "4"}, {"rounds_to_win", "1"}, {"fixed_step", "TRUE"}, {"deflect", "TRUE"}};
    options.firstState = "MainMenuState";
    return options;
}

class FixedStepGame : public ::testing::Test {
protected:
    void SetUp() override {
        UsePrivateDisplay();
        game = std::make_unique<TestGame>(FixedStepArena());
        Game& g = game->game;
        g.inputManager->readKeyboard = [this] { return FourPlayerScript::At(game->game.ticks - playStart); };
    }

    // Plays from a fresh entry with the same seed, at frames of this length,
    // and gives the state's hash at the end of every frame, by the ticks played.
    std::map<std::uint64_t, std::uint64_t> PlayAt(std::int64_t frameMicroseconds, std::uint64_t ticks) {
        Game& g = game->game;
        GameStateManager::Instance()->playState->nextSeed = kSeed;
        playStart = g.ticks;
        EXPECT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
        g.fixedStep.Restart();
        std::map<std::uint64_t, std::uint64_t> hashes;
        while (g.ticks - playStart < ticks) {
            g.Update(sf::microseconds(frameMicroseconds));
            hashes[g.ticks - playStart] = StateHash();
        }
        return hashes;
    }

    std::unique_ptr<TestGame> game;
    std::uint64_t playStart = 0;
};

// Eight seconds of four players at 30, 60 and 144 frames a second: at every
// tick count two rates both end a frame on, the games are bit for bit alike.
TEST_F(FixedStepGame, TheSameInputsPerTickEndInTheSameStateAtEveryFrameRate) {
    const std::uint64_t ticks = 8 * FixedStep::kTicksPerSecond;
    const auto at30 = PlayAt(33333, ticks);
    const auto at144 = PlayAt(6944, ticks);
    const auto at60 = PlayAt(16667, ticks);
    int compared = 0;
    for (const auto& [tick, hash] : at30) {
        for (const auto* other : {&at144, &at60}) {
            const auto same = other->find(tick);
            if (same != other->end()) {
                ASSERT_EQ(same->second, hash) << "after " << tick << " ticks";
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_EQ(GameStateManager::Instance()->GetCurrentStateName(), "PlayState") << "the script keeps someone in play";
}

TEST_F(FixedStepGame, AnotherSeedPlaysAnotherGame) {
    const std::uint64_t ticks = 12 * FixedStep::kTicksPerSecond;
    const auto first = PlayAt(16667, ticks);
    GameStateManager::Instance()->playState->nextSeed = kSeed + 1;
    Game& g = game->game;
    playStart = g.ticks;
    ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    while (g.ticks - playStart < ticks) {
        g.Update(sf::microseconds(16667));
    }
    EXPECT_NE(StateHash(), first.rbegin()->second);
}

TEST_F(FixedStepGame, AFrameRunsTheTicksItsTimePaysForAndAStallNoMoreThanTheCap) {
    Game& g = game->game;
    ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    g.fixedStep.Restart();
    const std::uint64_t before = g.ticks;
    for (int frame = 0; frame < 60; ++frame) {
        g.Update(sf::microseconds(16667));
    }
    EXPECT_EQ(g.ticks - before, 240u);
    g.Update(sf::seconds(3.f));
    EXPECT_EQ(g.ticks - before, 240u + FixedStep::kMaxTicksPerFrame);
    g.Update(sf::microseconds(4000));
    EXPECT_EQ(g.ticks - before, 240u + FixedStep::kMaxTicksPerFrame) << "the stall's surplus was dropped";
}

TEST_F(FixedStepGame, EveryPhysicsStepIsOneTickLongAndDampedPerSecond) {
    Game& g = game->game;
    ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    EXPECT_FLOAT_EQ(g.physicsManager->dampingStep, FixedStep::kTunedSeconds);
    const float accumulator = g.physicsManager->accumulator;
    g.Update(sf::seconds(0.5f));
    EXPECT_EQ(g.physicsManager->accumulator, accumulator) << "the frame's accumulator is not used";
}

}  // namespace
