/*
 * Records plays of a whole game, has the same game watch them, and checks that the final state
 * comes out the same. Both fixtures start a TestGame in the menu with the fixed step on; scripted
 * keys, and in one of them a virtual pad, steer the players while Update is called with frames of
 * constant length. Leaving the play for the menu ends the recording, which replays.Last() then
 * holds. Watch starts a playback, frames are run until Playing() is false, and verdict tells
 * whether the final state matched.
 */
#include "replay/Replays.h"

#include <gtest/gtest.h>

#include <SFML/System/Time.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "core/FixedStep.h"
#include "core/SettingsManager.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "replay/ReplayShelf.h"
#include "replay/StateHash.h"
#include "states/GameStateManager.h"
#include "support/FourPlayerScript.h"
#include "support/ProcessDisplay.h"
#include "support/TestGame.h"
#include "support/VirtualPad.h"

// Plays recorded and watched again in one process, through the real frame loop.
namespace {

// Given to each recorded play so that chance falls the same way from run to run. The expected hash
// below goes with this seed.
const std::uint64_t kSeed = 424242;
// In microseconds, about a sixtieth of a second. At normal speed such a frame runs four ticks.
const std::int64_t kFrame = 16667;
// The recorded round's final state. Every build, the normal and the sanitized
// one alike, must come to it: a change here means the game plays differently.
const std::uint64_t kFourPlayerRoundHash = 10289706422404353106ull;

class RecordedPlay : public ::testing::Test {
protected:
    void SetUp() override {
        UsePrivateDisplay();
        TestGame::Options options = FourPlayerArena();
        // Replays are refused without the fixed step, so fixed_step must be on.
        options.settings = {{"players", "4"}, {"rounds_to_win", "1"}, {"fixed_step", "TRUE"}, {"deflect", "TRUE"}};
        options.firstState = "MainMenuState";
        test = std::make_unique<TestGame>(options);
        // The script goes by ticks since the play began, as the game's own count has been running
        // in the menu. playStart is read at each call, so Record can set it later.
        game().inputManager->readKeyboard = [this] { return FourPlayerScript::At(game().ticks - playStart, true); };
    }

    Game& game() { return test->game; }
    GameStateManager& states() { return *GameStateManager::Instance(); }

    // Plays from the menu for up to `ticks`, after which player 1 goes back to the menu.
    Replay Record(std::uint64_t ticks) {
        // Set before the switch, because the play begins on entering PlayState.
        states().playState->nextSeed = kSeed;
        playStart = game().ticks;
        EXPECT_TRUE(states().SwitchState("PlayState"));
        // The round may end by itself, so the state is watched as well as the ticks. The ticks are
        // looked at between frames, so a play can run slightly past its limit.
        while (states().GetCurrentStateName() == "PlayState" && game().ticks - playStart < ticks) {
            game().Update(sf::microseconds(kFrame));
        }
        states().SwitchState("MainMenuState");
        EXPECT_TRUE(game().replays.Last().has_value());
        // If nothing was recorded, the check above fails and the caller gets an empty replay
        // instead of reading an empty optional.
        return game().replays.Last().value_or(Replay());
    }

    // Runs frames until the playback has ended; the frames it took.
    int WatchToEnd() {
        int frames = 0;
        // The bound, about 28 minutes at 60 frames a second, lets a playback that does not end run
        // into the checks after it instead of hanging the tests.
        while (game().replays.Playing() && frames < 100000) {
            game().Update(sf::microseconds(kFrame));
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<TestGame> test;
    std::uint64_t playStart = 0;
};

// A minute of four players, paused for a while by player 1, recorded to the
// replays folder and watched twice, from memory and from the file.
TEST_F(RecordedPlay, AMinuteWithFourPlayersReplaysToTheStateItRecorded) {
    const Replay replay = Record(60 * FixedStep::kTicksPerSecond);
    EXPECT_EQ(replay.players, 4);
    EXPECT_EQ(replay.seed, kSeed);
    EXPECT_TRUE(replay.deflect);
    // A loose floor, so that a round over almost at once does not pass for a long one; the hash
    // fixes the exact outcome.
    EXPECT_GT(replay.ticks, 10u * FixedStep::kTicksPerSecond);
    EXPECT_FALSE(replay.changes.empty());
    EXPECT_EQ(replay.finalHash, kFourPlayerRoundHash) << "the recorded round came out differently";

    const std::vector<std::string> shelved = ReplayShelf("../replays/").Replays();
    ASSERT_EQ(shelved.size(), 1u);
    Replay saved;
    std::string error;
    ASSERT_TRUE(ReplayShelf::Load(shelved.front(), saved, error)) << error;
    // Comparing the encoded bytes covers the header and the changes in one check.
    EXPECT_EQ(saved.Encode(), replay.Encode());

    ASSERT_TRUE(game().replays.Watch(replay, error)) << error;
    EXPECT_EQ(states().GetCurrentStateName(), "PlayState");
    WatchToEnd();
    EXPECT_EQ(game().replays.verdict, "The replay ended as it was recorded") << test->Log();
    // The playback goes back to the menu by itself at its end and leaves its verdict there as the
    // notice.
    EXPECT_EQ(states().GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(states().mainMenuState->notice, "The replay ended as it was recorded");

    ASSERT_TRUE(game().replays.WatchFile(shelved.front(), error)) << error;
    WatchToEnd();
    EXPECT_EQ(game().replays.verdict, "The replay ended as it was recorded");
    EXPECT_EQ(ReplayShelf("../replays/").Replays().size(), 1u) << "watching records nothing";
}

TEST_F(RecordedPlay, AReplayWhoseInputsWereChangedSaysItWentDifferently) {
    Replay replay = Record(8 * FixedStep::kTicksPerSecond);
    ASSERT_FALSE(replay.changes.empty());
    // Flips both keys in the first change: a key that was up is now held and a held one is let go,
    // until that player's next change.
    replay.changes.front().input.held ^= PlayerInput::Right | PlayerInput::Down;
    std::string error;
    ASSERT_TRUE(game().replays.Watch(replay, error)) << error;
    WatchToEnd();
    EXPECT_EQ(game().replays.verdict, "The replay went differently from its recording");
    EXPECT_NE(test->Log().find("[WARNING][Replays]The replay went differently from its recording: after "),
              std::string::npos);
}

TEST_F(RecordedPlay, PlaybackRunsTwoOrFourTicksForEachAndNoneWhilePaused) {
    const Replay replay = Record(4 * FixedStep::kTicksPerSecond);
    std::string error;
    ASSERT_TRUE(game().replays.Watch(replay, error)) << error;
    // One frame at normal speed is 4 ticks, so speed four gives 16 and speed two gives 8. Space
    // halts the playback and P resumes it at the speed chosen before the halt, hence 16 again.
    const struct {
        sf::Keyboard::Key key;
        std::uint64_t ticks;
    } steps[] = {
        {sf::Keyboard::Num4, 16}, {sf::Keyboard::Space, 0}, {sf::Keyboard::P, 16},
        {sf::Keyboard::Num2, 8},  {sf::Keyboard::Numpad1, 4},
    };
    for (const auto& step : steps) {
        // A key the playback handles returns true and takes effect in the next frame. The five
        // steps use 44 ticks, so the recording must be longer than that.
        ASSERT_TRUE(game().replays.OnKeyPressed(step.key));
        const std::uint64_t before = game().ticks;
        game().Update(sf::microseconds(kFrame));
        EXPECT_EQ(game().ticks - before, step.ticks) << step.key;
    }
}

TEST_F(RecordedPlay, EscapeLeavesBeforeTheEndAndGivesBackTheSettingsTheReplayChanged) {
    Replay replay = Record(2 * FixedStep::kTicksPerSecond);
    SettingsManager& settings = *SettingsManager::Instance();
    const auto limit = states().playState->playerLimit;
    // These values differ from the settings the game was started with, so that both taking them
    // over and giving them back can be seen. Watch applies them at once, before a frame has run.
    replay.roundsToWin = 3;
    replay.deflect = false;
    replay.players = 2;
    std::string error;
    ASSERT_TRUE(game().replays.Watch(replay, error)) << error;
    EXPECT_EQ(settings.roundsToWin, 3u);
    EXPECT_FALSE(settings.deflect);
    EXPECT_EQ(states().playState->playerLimit, 2u);
    game().Update(sf::microseconds(kFrame));
    ASSERT_TRUE(game().replays.OnKeyPressed(sf::Keyboard::Escape));
    EXPECT_FALSE(game().replays.Playing());
    EXPECT_EQ(states().GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(game().replays.verdict, "You left the replay before its end");
    EXPECT_EQ(settings.roundsToWin, 1u);
    EXPECT_TRUE(settings.deflect);
    EXPECT_EQ(states().playState->playerLimit, limit);
    EXPECT_FALSE(settings.file.modified) << "a replay's settings are never saved";
    EXPECT_FALSE(game().replays.OnKeyPressed(sf::Keyboard::Escape)) << "the keys are the game's again";
}

TEST_F(RecordedPlay, AReplayForAnotherVersionOrMapOrWithoutTheFixedStepIsRefusedWithOneError) {
    const Replay recorded = Record(FixedStep::kTicksPerSecond);
    struct Case {
        const char* what;
        void (*spoil)(Replay&);
        const char* error;
    };
    const Case cases[] = {
        {"another version", [](Replay& r) { r.version = "0.9.0"; },
         "the replay was made by Tandrel 0.9.0; this is Tandrel " TANDREL_VERSION},
        {"another map", [](Replay& r) { r.mapChecksum ^= 1; r.mapName = "maze.tmx"; },
         "the replay was made on another map (maze.tmx)"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps one change from staying for the next, and leaves recorded
        // fit to be played at the end.
        Replay replay = recorded;
        c.spoil(replay);
        std::string error;
        EXPECT_FALSE(game().replays.Watch(replay, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_FALSE(game().replays.Playing()) << c.what;
        EXPECT_EQ(states().GetCurrentStateName(), "MainMenuState") << c.what;
    }
    SettingsManager::Instance()->fixedStep = false;
    std::string error;
    EXPECT_FALSE(game().replays.Watch(recorded, error));
    EXPECT_EQ(error, "replays play with the fixed step only (fixed_step = TRUE)");
    SettingsManager::Instance()->fixedStep = true;
    // The same replay is taken once the setting is back, so the refusals before it left nothing in
    // the way.
    EXPECT_TRUE(game().replays.Watch(recorded, error)) << error;
}

// Player 1 on keys, player 2 on pad 1: a virtual pad whose stick circles at
// less than full push, with its d-pad, South and East pressed now and then.
class RecordedPadPlay : public ::testing::Test {
protected:
    static constexpr int kPlayFrames = 300;

    void SetUp() override {
        UsePrivateDisplay();
        TestGame::Options options = FourPlayerArena();
        options.settings = {{"players", "2"},         {"rounds_to_win", "1"}, {"fixed_step", "TRUE"},
                            {"deflect", "TRUE"},      {"player2.device", "pad1"}};
        options.firstState = "MainMenuState";
        test = std::make_unique<TestGame>(options);
        game().inputManager->readKeyboard = [this] { return FourPlayerScript::At(game().ticks - playStart); };
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->Plugged());
        // Pads read as let go without the focus, which a window gets when the display says.
        game().inputManager->SetFocused(true);
        // The pad is plugged in while the game is already up; this frame lets the game notice it
        // before Connected is asked.
        game().Update(sf::microseconds(kFrame));
        // Pads count from 0 here: index 0 is the pad1 of the settings.
        ASSERT_TRUE(GamePads::Instance()->Connected(0));
    }

    Game& game() { return test->game; }
    GameStateManager& states() { return *GameStateManager::Instance(); }
    const GameObject& PadPlayer() { return *GameObjectManager::Instance()->players.at(1); }

    // The pad as the script has it at this frame of the play.
    void MovePad(int frame) {
        // The angle grows by 1/25 radian a frame, so the stick comes round in about 157 frames,
        // nearly twice in kPlayFrames.
        const float turn = static_cast<float>(frame) / 25.f;
        pad->MoveStick(0.7f * std::cos(turn), 0.7f * std::sin(turn));
        // Up is held in frames 120 to 149 and 270 to 299. South is pressed for one frame in 45,
        // from frame 0, and East in frames 5, 75, 145, 215 and 285, so within kPlayFrames the two
        // are never down together.
        pad->SetButton(PadButton::Up, frame % 150 >= 120);
        pad->SetButton(PadButton::South, frame % 45 == 0);
        pad->SetButton(PadButton::East, frame % 70 == 5);
    }

    void BeginPlay() {
        states().playState->nextSeed = kSeed;
        playStart = game().ticks;
        ASSERT_TRUE(states().SwitchState("PlayState"));
    }

    Replay EndPlay() {
        states().SwitchState("MainMenuState");
        EXPECT_TRUE(game().replays.Last().has_value());
        return game().replays.Last().value_or(Replay());
    }

    void WatchToEnd() {
        for (int frames = 0; game().replays.Playing() && frames < 100000; ++frames) {
            game().Update(sf::microseconds(kFrame));
        }
    }

    std::unique_ptr<TestGame> test;
    // Declared after test and so destroyed before it: the pad goes while the game is still there.
    std::unique_ptr<VirtualPad> pad;
    std::uint64_t playStart = 0;
};

TEST_F(RecordedPadPlay, APadPlayersStickAndButtonsAreRecordedAndPlayedBackWithoutThePad) {
    BeginPlay();
    const sf::Vector2f start = PadPlayer().getPosition();
    float farthest = 0.f;
    for (int frame = 0; frame < kPlayFrames && states().GetCurrentStateName() == "PlayState"; ++frame) {
        MovePad(frame);
        game().Update(sf::microseconds(kFrame));
        const sf::Vector2f moved = PadPlayer().getPosition() - start;
        // The stick circles, so the player may end near where it began; the farthest distance is
        // kept, not the last.
        farthest = std::max(farthest, std::hypot(moved.x, moved.y));
    }
    EXPECT_GT(farthest, 50.f) << "the pad steers its player with the fixed step";
    ASSERT_EQ(states().GetCurrentStateName(), "PlayState") << "the round lasts the script";
    // Taken while the play still stands, since EndPlay leaves it for the menu. The recording must
    // store the hash of this very state.
    const std::uint64_t recordedHash = StateHash();
    const Replay replay = EndPlay();
    EXPECT_EQ(replay.finalHash, recordedHash);

    bool halfPushed = false;
    bool dashed = false;
    bool deflected = false;
    bool dpad = false;
    for (const Replay::Change& change : replay.changes) {
        if (change.player != 1) {
            continue;
        }
        // The longer axis decides: above 0 and below the rim means a partial push, which keys or
        // the d-pad alone would not show.
        const int push = std::max(std::abs(change.input.stickX), std::abs(change.input.stickY));
        halfPushed = halfPushed || (push > 0 && push < PlayerInput::kStickRim);
        dashed = dashed || change.input.Holds(PlayerInput::Dash);
        deflected = deflected || change.input.Holds(PlayerInput::Deflect);
        dpad = dpad || change.input.Holds(PlayerInput::Up);
    }
    EXPECT_TRUE(halfPushed) << "the stick is recorded short of its rim";
    EXPECT_TRUE(dashed) << "South is recorded as the dash";
    EXPECT_TRUE(deflected) << "East is recorded as the deflect";
    EXPECT_TRUE(dpad) << "the d-pad is recorded as the directions";

    // Watched with the pad gone: nobody waits for it, the file steers player 2.
    pad.reset();
    std::string error;
    ASSERT_TRUE(game().replays.Watch(replay, error)) << error;
    // One frame for the game to see that the pad is gone, which would halt a live play.
    game().Update(sf::microseconds(kFrame));
    EXPECT_FALSE(states().PlayPaused()) << "a replay waits for no pad";
    WatchToEnd();
    EXPECT_EQ(game().replays.verdict, "The replay ended as it was recorded") << test->Log();
    EXPECT_FALSE(states().playState->replayed);

    // The stick pushed one step less to the right, it goes differently.
    Replay nudged = replay;
    for (Replay::Change& change : nudged.changes) {
        if (change.player == 1 && change.input.stickX > 0) {
            // Only values above 0 are lowered, so 64 becomes 63 and none leaves its range. One
            // step must be enough to change the final state.
            --change.input.stickX;
        }
    }
    ASSERT_TRUE(game().replays.Watch(nudged, error)) << error;
    WatchToEnd();
    EXPECT_EQ(game().replays.verdict, "The replay went differently from its recording");
}

TEST_F(RecordedPadPlay, APadPulledOutMidRoundHaltsTheRecordingTooAndTheReplayStillEndsAsRecorded) {
    BeginPlay();
    int halted = 0;
    for (int frame = 0; frame < kPlayFrames && states().GetCurrentStateName() == "PlayState"; ++frame) {
        // Frames 40 to 99 are without a pad, which makes 60. PlayPaused is asked after Update, so
        // frame 40 counts as halted and frame 100, where a pad is back, does not.
        if (frame == 40) {
            pad->PullOut();
        }
        if (frame == 100) {
            pad = std::make_unique<VirtualPad>();
        }
        if (pad->Plugged()) {
            MovePad(frame);
        }
        game().Update(sf::microseconds(kFrame));
        halted += states().PlayPaused() ? 1 : 0;
    }
    EXPECT_EQ(halted, 60) << "play waited for the pad";
    ASSERT_EQ(states().GetCurrentStateName(), "PlayState") << "the round lasts the script";
    // The game's ticks go on while play waits. 300 frames of four ticks make 1200, the 60 halted
    // ones take 240 of them, and the replay should hold about 960; the bounds below allow 956 to
    // 964.
    const std::uint64_t played = game().ticks - playStart;
    const Replay replay = EndPlay();
    // SDL may tell of the pad's going and coming a tick or so after it.
    EXPECT_LE(replay.ticks, played - 59 * 4) << "the ticks spent waiting are not in the replay";
    EXPECT_GE(replay.ticks, played - 61 * 4);
    EXPECT_NE(test->Log().find("Pad 1 is missing: Player 2 waits"), std::string::npos);
    EXPECT_NE(test->Log().find("Every player has their pad: play goes on"), std::string::npos);

    std::string error;
    // The wait is not in the replay, so playback runs straight across the gap and must still come
    // to the recorded state.
    ASSERT_TRUE(game().replays.Watch(replay, error)) << error;
    WatchToEnd();
    EXPECT_EQ(game().replays.verdict, "The replay ended as it was recorded") << test->Log();
}

TEST_F(RecordedPlay, TheMenuOffersTheLastPlaysReplayOnceOneWasRecorded) {
    // watchReplay is an empty callable until a play has been recorded, and testing it as a
    // condition tells which.
    EXPECT_FALSE(states().mainMenuState->watchReplay);
    Record(FixedStep::kTicksPerSecond);
    ASSERT_TRUE(states().mainMenuState->watchReplay);
    states().mainMenuState->watchReplay();
    EXPECT_TRUE(game().replays.Playing());
    EXPECT_EQ(states().GetCurrentStateName(), "PlayState");
}

}  // namespace
