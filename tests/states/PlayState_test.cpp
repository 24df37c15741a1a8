/*
 * Drives rounds and matches of play frame by frame and checks how they start, pause, freeze, end
 * and report a result. The tests put players into the GameObjectManager singleton, enter the play
 * state through GameStateManager, step time either by the current state's Update alone or by a
 * TestGame's whole loop, and then read back the states, objects, log, sounds and widgets.
 * Settings, objects and states are shared by the whole process, so whatever a round depends on is
 * set before play is entered, and runs that are compared exactly each get a fresh process. A hit
 * is imitated by clearing a player's active flag, which the next frame has to notice.
 */
#include "states/PlayState.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/BestTimes.h"
#include "gameplay/HitBurst.h"
#include "gameplay/Match.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnerController.h"
#include "gui/GuiManager.h"
#include "input/GamePads.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/PlayerColours.h"
#include "rendering/SpriteComponent.h"
#include "states/GameStateManager.h"
#include "states/Hud.h"
#include "states/MatchBanner.h"
#include "states/RoundResults.h"
#include "states/ScreenNames.h"
#include "support/Canvas.h"
#include "support/CapturedLog.h"
#include "support/FreshProcess.h"
#include "support/HeardSounds.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "support/TextLines.h"
#include "support/VirtualPad.h"
#include "world/GameObjectFactory.h"

namespace {

// The one time step used for every update here, so expected times can be written as frame counts:
// 50 frames are 50 * kFrame, about 0.83 s.
const float kFrame = 1.f / 60.f;
const int kManyFrames = 100;

// Enters play with no players added by the fixture. Frame() calls only the current state's Update,
// so a test sees what the state itself does without the rest of the game loop.
class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareMainMenu();
        ASSERT_TRUE(states->Enter(Screen::kPlay));
    }

    // The players are bare objects with no controller or body, enough for a state that looks at
    // their active flags. The returned list is a copy of the manager's whole list, so it also
    // holds players that were there before the call.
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

// One row of the table below: inPlay has a flag per player, so its size is also the number of
// players to create, and backToMenu is both the expected change of state and the expected
// gameOver.
struct PlayersCase {
    const char* what;
    std::vector<bool> inPlay;
    bool backToMenu;
};

}  // namespace

TEST_F(PlayStateTest, EachPauseKeyPressTogglesPauseAndSaysWhichInTheLog) {
    const CapturedLog log;
    const std::string paused = std::string(CapturedLog::kStamp) + "[INFO][PlayState]Paused";
    const std::string resumed = std::string(CapturedLog::kStamp) + "[INFO][PlayState]Resumed";

    states->playState->TogglePause();
    EXPECT_TRUE(states->playState->paused);
    // Both messages are counted after each toggle, so a toggle that logged the wrong one, or both,
    // would fail.
    EXPECT_EQ(log.Count(paused), 1);
    EXPECT_EQ(log.Count(resumed), 0);

    states->playState->TogglePause();
    EXPECT_FALSE(states->playState->paused);
    EXPECT_EQ(log.Count(paused), 1);
    EXPECT_EQ(log.Count(resumed), 1);
}

// Nobody being active must not count as everybody being out when the round has no players at all.
// A hundred frames, about 1.7 s, give a late end the chance to show.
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
        // Without this the players of earlier cases would stay in the list AddPlayers returns: the
        // second case would get two players for its single flag, and the loop below would index
        // past the end of inPlay.
        GameObjectManager::Instance()->players.clear();
        const auto players = AddPlayers(c.inPlay.size());
        ASSERT_TRUE(states->Enter(Screen::kPlay));
        // A frame with everyone active comes first, so that an end seen after the flags change is
        // caused by that change and not by entering play.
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
    // The frame after the switch is what counts: a gameOver flag or inactive players left from the
    // last round would send play straight back to the menu in it.
    Frame();

    EXPECT_TRUE(players[0]->active);
    EXPECT_TRUE(players[1]->active);
    EXPECT_EQ(states->GetCurrentStateName(), "PlayState");
    EXPECT_FALSE(states->playState->gameOver);
}

TEST_F(PlayStateTest, GameOverLeftFromAnEarlierPlayEndsAPlayWithoutPlayers) {
    // Set after SetUp has entered play, so that entry cannot clear it again. Update has to act on
    // the flag by itself, even though a round without players would otherwise run on.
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

// Frames count from 0. The run with a pause takes 300 + 300 = 600 frames: it stops in frame 150
// and resumes in frame 450, so play advances in frames 0 to 149 and 450 to 599, 300 steps as in
// the other run.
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

// Only adds keys, so the caller has to release everything first. A hold such as {Key::E, 100, 101}
// covers frame 100 alone, which makes it a tap of one frame.
void HoldKeysOf(const std::vector<KeyHold>& script, int frame, ScriptedKeyboard& keyboard) {
    for (const KeyHold& hold : script) {
        if (frame >= hold.from && frame < hold.to) {
            keyboard.Hold(hold.key);
        }
    }
}

// Lets go of the keys of both scripts whether they are down or not, so the keys held in a frame
// depend only on that frame's number. P is in neither script and is released separately.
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
    // A 16 wide bullet box at x 424 is centred on 432, the middle of the 64 wide player at x 400.
    // The second spawner at 1224 lines up in the same way with the player at 1200.
    factory.CreateSpawner({424.f, 200.f}, {0.f, 1.f}, 90.f);
    factory.CreateSpawner({1224.f, 200.f}, {0.f, 1.f}, 90.f);
    for (int i = 0; i < 12; ++i) {
        factory.CreateBullet(kBulletSize, kArena, SpriteAt(tile, {0.f, 0.f}));
    }
    factory.CreateHitBurst();
    factory.CreateHitBurst();
    auto& objects = GameObjectManager::Instance()->gameObjects;
    // Counts the spawners in the order of the object list, so which of them gets which timers
    // depends on that order and must be the same in both runs.
    int spawner = 0;
    for (const auto& object : objects) {
        if (const auto controller = object->GetComponent<SpawnerController>()) {
            // One fires at once after a change of pattern, the other just
            // before the pause, so its bullet flies through it.
            const bool first = spawner++ == 0;
            // The two fire timers lie 2.3 s apart, about 138 frames, which puts the second shot
            // that much after the first and still ahead of the pause in frame 150.
            controller->fireTimer = first ? 9.9f : 7.6f;
            controller->patternTimer = first ? 9.95f : 0.f;
        }
    }
}

// Hexadecimal floats show every bit, 0.5 for example as 0x1p-1, so two texts match only when the
// values are identical. The default six digits would hide a difference in the last bits.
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
    // Collisions are counted from their log lines, so the log passed in must have been capturing
    // since before the first frame of the run.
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
    // Objects are told apart by their index, so two snapshots can be compared only if both arenas
    // were built in the same order. An object without one of the components below simply has a
    // shorter line.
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
    TestGame loop;
    BindShippedKeys();
    const auto tile = SolidTexture(4, 4, sf::Color::White);
    BuildPauseArena(*tile);
    if (!loop.game.InitComponents()) {
        // This text holds no " out" line, so the caller's check that a player was hit fails and
        // prints it.
        return "a component failed to start";
    }
    GameStateManager* states = GameStateManager::Instance();
    states->Enter(Screen::kPlay);

    const int frames = kPlayFrames + (withPause ? kPausedFrames : 0);
    for (int frame = 0; frame < frames; ++frame) {
        // True for frames 151 to 449. The two frames in which P goes down are left out, so the
        // noise keys never share a frame with the pause key.
        const bool paused = withPause && frame > kPauseAt && frame < kPauseAt + kPausedFrames;
        // Maps a loop frame to a frame of the script, which stands still during the pause: 120
        // stays 120, 300 becomes 150, 450 becomes 150 again and 599 becomes 299. Player 1's W
        // therefore stays held across the whole pause.
        const int playFrame = !withPause || frame <= kPauseAt ? frame : paused ? kPauseAt : frame - kPausedFrames;
        ReleaseEveryKey(keyboard);
        HoldKeysOf(kPlayScript, playFrame, keyboard);
        if (paused) {
            HoldKeysOf(kPausedNoise, frame, keyboard);
        }
        // P is down for one frame each time. The release at the top of every frame lets it go in
        // between, so that the second hold is a new press and resumes play.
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
    // Each run gets its own process because the managers are singletons: objects, timers and the
    // physics accumulator left by the first run would otherwise change the second.
    const auto unpaused = RunInFreshProcess([] { return PlayScriptedRound(false); });
    const auto paused = RunInFreshProcess([] { return PlayScriptedRound(true); });
    ASSERT_TRUE(unpaused && paused) << "a run died";

    // The round must be one in which a pause that let anything through would show.
    EXPECT_EQ(unpaused->find("collision calls 0\n"), std::string::npos) << *unpaused;
    EXPECT_EQ(unpaused->find("bullets fired 0\n"), std::string::npos) << *unpaused;
    EXPECT_NE(unpaused->find(" out\n"), std::string::npos) << "a player is hit\n" << *unpaused;
    const auto expected = LinesOf(*unpaused);
    const auto actual = LinesOf(*paused);
    // The loop below indexes both lists by the length of the expected one, so a differing count
    // has to stop the test here.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "line " << i;
    }
}

namespace {

const sf::Vector2f kHitPlayerStart(400.f, 600.f);

// Two players in play, as the factory builds them, and the pooled hit bursts.
class PlayWithTwoPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        // First, so that the display outlives every texture (see UsePrivateDisplay).
        UsePrivateDisplay();
        sounds = std::make_unique<HeardSounds>();
        tile = SolidTexture(4, 4, sf::Color::White);
        // The order matters from here on: the players and bursts are built before InitComponents
        // starts their components, and play is entered last, so that the round begins with both
        // players in it.
        loop = std::make_unique<TestGame>();
        PrepareMainMenu();
        BindShippedKeys();
        GameObjectFactory factory;
        factory.CreatePlayer({100.f, 100.f}, kPlayerSize, 0, 500.f, 2, SpriteAt(*tile, {0.f, 0.f}));
        factory.CreatePlayer(kHitPlayerStart, kPlayerSize, 1, 500.f, 2, SpriteAt(*tile, {0.f, 0.f}));
        for (int i = 0; i < 2; ++i) {
            bursts.push_back(factory.CreateHitBurst());
        }
        ASSERT_TRUE(loop->game.InitComponents());
        ASSERT_TRUE(states->Enter(Screen::kPlay));
        players = GameObjectManager::Instance()->players;
    }

    // Runs the game's whole Update, so keys, pads and physics take part, unlike Frame() of
    // PlayStateTest, which calls only the current state.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop->game.Update(kFrame);
        }
    }

    // An sf::Sprite only points to its texture. Members are destroyed in reverse order, so
    // standing first keeps the texture alive until the loop, bursts and players held below are
    // gone.
    std::shared_ptr<sf::Texture> tile;
    ScriptedKeyboard keyboard;
    std::unique_ptr<HeardSounds> sounds;
    std::unique_ptr<TestGame> loop;
    GameStateManager* states = GameStateManager::Instance();
    std::vector<std::shared_ptr<HitBurst>> bursts;
    std::vector<std::shared_ptr<GameObject>> players;
};

}  // namespace

namespace {

// Player 2 plays on pad 1, plugged in as play starts.
class PlayWithAPad : public PlayWithTwoPlayers {
protected:
    void SetUp() override {
        // Indices count from 0: devices[1] is player 2 and Pad(0) the first pad. The choice, the
        // open pads and the virtual pad all come before the base SetUp, because that is where play
        // is entered.
        SettingsManager::Instance()->devices[1] = PlayerDevice::Pad(0);
        ASSERT_TRUE(pads->Open());
        pad = std::make_unique<VirtualPad>();
        PlayWithTwoPlayers::SetUp();
    }
    void TearDown() override {
        // The pads and settings outlive the test, so both are put back here, or the next test
        // would begin with player 2 on a pad. TearDown runs before the members are destroyed, so
        // the callbacks are gone before the game is.
        pad.reset();
        pads->ClearCallbacks();
        pads->Close();
        SettingsManager::Instance()->devices = {};
    }
    // Where each player stands now.
    std::vector<sf::Vector2f> Places() const {
        return {players[0]->getPosition(), players[1]->getPosition()};
    }

    GamePads* pads = GamePads::Instance();
    std::unique_ptr<VirtualPad> pad;
};

}  // namespace

TEST_F(PlayWithAPad, APadPulledOutInPlayHaltsPlayUntilItIsPluggedInAgainAndThenItsPlayerMovesOn) {
    EXPECT_TRUE(states->PlayPaused()) << "the pad is not seen before the first frame";
    Frames(1);
    ASSERT_FALSE(states->PlayPaused());
    pad->MoveStick(1.f, 0.f);
    const float startX = players[1]->getPosition().x;
    Frames(10);
    EXPECT_GT(players[1]->getPosition().x, startX + 10.f) << "player 2 moves right on its stick";

    // Player 1 is walking when the pad goes, so equal places afterwards prove a halt rather than
    // idle players. The key is let go during the wait to see that its release is not lost.
    keyboard.Hold(sf::Keyboard::D);
    Frames(2);
    pad->PullOut();
    Frames(1);
    ASSERT_TRUE(states->PlayPaused());
    // Stops the test when there is no wait, because the next lines read through padWait. Its
    // player and pad are indices: 1 is player 2, 0 is the first pad.
    ASSERT_TRUE(states->playState->padWait);
    EXPECT_EQ(states->playState->padWait->player, 1);
    EXPECT_EQ(states->playState->padWait->pad, 0);
    EXPECT_FALSE(states->playState->paused) << "not a pause of the pause key's";
    const auto halted = Places();
    Frames(30);
    EXPECT_EQ(Places(), halted) << "everyone stands still while player 2 waits";
    keyboard.Release(sf::Keyboard::D);

    // The new pad is created before the assignment destroys the one pulled out. A single frame
    // must then be enough for it to be found and given back to player 2.
    pad = std::make_unique<VirtualPad>();
    Frames(1);
    EXPECT_FALSE(states->PlayPaused());
    EXPECT_FALSE(states->playState->padWait);
    EXPECT_TRUE(SettingsManager::Instance()->devices[0].IsKeyboard()) << "the pad came back to player 2, no one else";
    const auto resumed = Places();
    pad->MoveStick(0.f, -1.f);
    Frames(10);
    // Y grows downwards, so a stick pushed to -1 moves the player to a smaller y.
    EXPECT_LT(players[1]->getPosition().y, resumed[1].y - 10.f) << "player 2 moves up on the pad plugged in again";
    EXPECT_EQ(players[0]->GetComponent<PlayerController>()->direction, sf::Vector2f(0.f, 0.f))
        << "player 1's key, let go while play waited, is not held";
}

TEST_F(PlayWithAPad, EnterGivesThePlayerWaitingForAPadTheirKeysAndPlayGoesOn) {
    Frames(1);
    pad->PullOut();
    Frames(1);
    ASSERT_TRUE(states->PlayPaused());
    sf::Event enter;
    enter.type = sf::Event::KeyPressed;
    enter.key = {sf::Keyboard::Space, false, false, false, false};
    // The events go straight to the GUI and no frame runs between them, so each check shows the
    // effect of that one key press.
    GuiManager::Instance()->gui->handleEvent(enter);
    EXPECT_TRUE(states->PlayPaused()) << "only Enter";
    enter.key.code = sf::Keyboard::Enter;
    GuiManager::Instance()->gui->handleEvent(enter);
    EXPECT_FALSE(states->PlayPaused());
    EXPECT_TRUE(SettingsManager::Instance()->devices[1].IsKeyboard());
    EXPECT_FALSE(SettingsManager::Instance()->file.modified) << "for this run; the saved setting keeps the pad";

    keyboard.Hold(sf::Keyboard::Up);
    const float startY = players[1]->getPosition().y;
    Frames(10);
    EXPECT_LT(players[1]->getPosition().y, startY) << "player 2 on its keys";
}

TEST_F(PlayWithAPad, APadPulledOutFromAPlayerAlreadyOutDoesNotHaltPlay) {
    Frames(1);
    players[1]->active = false;
    // This frame lets play take note that player 2 is out before its pad disappears. Player 1 is
    // still in, so the round goes on and could be halted.
    Frames(1);
    pad->PullOut();
    Frames(1);
    EXPECT_FALSE(states->PlayPaused());
}

TEST_F(PlayWithTwoPlayers, AHitPlayerBurstsAtItsPlaceInItsColourWithOneHitSoundAndTheBurstIsGoneAfterItsTime) {
    Frames(10);
    ASSERT_FALSE(bursts[0]->owner->active);

    // What a bullet does to a player it touches.
    players[1]->active = false;
    Frames(1);

    ASSERT_TRUE(bursts[0]->owner->active);
    EXPECT_FALSE(bursts[1]->owner->active);
    // A player's position is its top left corner while the burst sits on its middle: (400, 600)
    // plus half of 64 x 64 gives (432, 632).
    const sf::Vector2f centre = kHitPlayerStart + kPlayerSize * 0.5f;
    EXPECT_EQ(bursts[0]->owner->getPosition(), centre);
    EXPECT_EQ(bursts[0]->colour, PlayerColour(1));
    EXPECT_EQ(sounds->Started(), std::vector<std::string>{"Hit"});

    // Started in the frame of the hit, it ages from the next one on.
    const int framesShown = static_cast<int>(HitBurst::kLifetime / kFrame);
    Frames(framesShown - 1);
    EXPECT_TRUE(bursts[0]->owner->active) << "still within its time";
    Frames(2);
    EXPECT_FALSE(bursts[0]->owner->active) << "past its time";
    EXPECT_EQ(sounds->Started(), std::vector<std::string>{"Hit"}) << "one sound for one hit";
}

TEST_F(PlayWithTwoPlayers, EachHitGetsItsOwnBurstAndSound) {
    // Player 2 is hit first on purpose: bursts are handed out in the order of the hits, so
    // bursts[0] must take player 2's colour and bursts[1] player 1's.
    players[1]->active = false;
    Frames(1);
    players[0]->active = false;
    Frames(1);

    // The last hit ends the round, and the menu hides everything but its own objects.
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(bursts[0]->colour, PlayerColour(1));
    EXPECT_EQ(bursts[1]->colour, PlayerColour(0));
    EXPECT_EQ(bursts[1]->owner->getPosition(), sf::Vector2f(100.f, 100.f) + kPlayerSize * 0.5f);
    EXPECT_EQ(sounds->Started(), (std::vector<std::string>{"Hit", "Hit"}));
}

TEST_F(PlayWithTwoPlayers, TheHudTimesAreTheFramesEachPlayerLastedAndPausedFramesDoNotCount) {
    Frames(30);
    keyboard.Hold(sf::Keyboard::P);
    Frames(1);
    // The key has to come up again, or the second hold would not be a new press and play would
    // stay paused.
    keyboard.Release(sf::Keyboard::P);
    Frames(50);
    ASSERT_TRUE(states->playState->paused);
    keyboard.Hold(sf::Keyboard::P);
    Frames(1);
    keyboard.Release(sf::Keyboard::P);
    ASSERT_FALSE(states->playState->paused);
    Frames(19);
    players[1]->active = false;
    Frames(40);

    const auto& entries = states->playState->round.entries;
    ASSERT_EQ(entries.size(), 2u);
    // 30 frames, the resuming frame and 19 more; the pausing frame stands still.
    EXPECT_NEAR(entries[1].seconds, 50 * kFrame, 1e-4f);
    EXPECT_TRUE(entries[1].out);
    // Player 1 lasts through the 40 frames after the hit as well: 50 + 40 = 90 frames, 1.5 s.
    // Player 2 stays at 50, so the frame that finds it out adds nothing to its time.
    EXPECT_NEAR(entries[0].seconds, 90 * kFrame, 1e-4f);
    EXPECT_FALSE(entries[0].out);
}

namespace {

TEST(PlayStateBench, PlayersBeyondANumberLoweredOnTheOptionsScreenSitOutTheNextRound) {
    GameObjectFactory factory;
    for (int id = 0; id < 3; ++id) {
        factory.CreatePlayer({100.f + 100.f * id, 300.f}, {64.f, 64.f}, id, 500.f, 1, std::make_shared<sf::Sprite>());
    }
    GameStateManager* states = GameStateManager::Instance();
    // Set before play is entered, since entry applies it: with a limit of 2, ids 0 and 1 play and
    // id 2 is made inactive. It stays in the manager's list, which is why three flags are compared
    // below but only two round entries exist.
    states->playState->playerLimit = 2;

    states->Enter(Screen::kPlay);

    std::vector<bool> active;
    for (const auto& player : GameObjectManager::Instance()->players) {
        active.push_back(player->active);
    }
    EXPECT_EQ(active, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(states->playState->round.entries.size(), 2u) << "a player sitting out does not drop out of the round";
}

}  // namespace

namespace {

// The pause arena entered as the first round of a match, with player 1
// holding right and dash through the countdown: every frame of it must leave
// the arena exactly as it was entered.
std::vector<std::string> CountdownSnapshots() {
    const CapturedLog log;
    ScriptedKeyboard keyboard;
    TestGame loop;
    BindShippedKeys();
    // Needed before Enter: more than one round to win is what makes the play a match and gives it
    // a countdown.
    SettingsManager::Instance()->roundsToWin = 2;
    const auto tile = SolidTexture(4, 4, sf::Color::White);
    BuildPauseArena(*tile);
    EXPECT_TRUE(loop.game.InitComponents());
    GameStateManager* states = GameStateManager::Instance();
    states->Enter(Screen::kPlay);
    std::vector<std::string> snapshots = {PlaySnapshot(log)};
    int frozenFrames = 0;
    keyboard.Hold(Key::D);
    keyboard.Hold(Key::E);
    // The cap of 1000 frames, about 16.7 s, keeps a countdown that never ends from hanging the
    // run.
    while (states->playState->Frozen() && frozenFrames < 1000) {
        loop.game.Update(kFrame);
        ++frozenFrames;
    }
    keyboard.Release(Key::E);
    // Taken after the update that ended the freeze, so that frame too must have left the arena,
    // including the players' round times, untouched.
    snapshots.push_back(PlaySnapshot(log));
    // D is still held here, so player 1 has a reason to move as soon as play goes on, and the
    // third snapshot has to differ from the second.
    for (int frame = 0; frame < 20; ++frame) {
        loop.game.Update(kFrame);
    }
    snapshots.push_back(PlaySnapshot(log));
    snapshots.push_back(std::to_string(frozenFrames));
    return snapshots;
}

}  // namespace

TEST(PlayStateMatch, TheCountdownFreezesPlayersBulletsAndTurretTimersExactlyAndPlayGoesOnAfterIt) {
    UsePrivateDisplay();
    const auto snapshots = RunInFreshProcess([] {
        // The child process hands back a single string, so the four texts are joined with a
        // separator line after each and split again below.
        std::string joined;
        for (const auto& snapshot : CountdownSnapshots()) {
            joined += snapshot + "\n=====\n";
        }
        return joined;
    });
    ASSERT_TRUE(snapshots) << "the run died";
    std::vector<std::string> parts;
    // The separator is 7 characters long, hence next + 7. In "A\n=====\nB\n=====\n" it is found at
    // 1, which gives "A", and the search goes on at 8, where "B" starts. The loop ends when no
    // separator is left.
    for (std::size_t at = 0, next; (next = snapshots->find("\n=====\n", at)) != std::string::npos; at = next + 7) {
        parts.push_back(snapshots->substr(at, next - at));
    }
    ASSERT_EQ(parts.size(), 4u);
    const int frozenFrames = std::stoi(parts[3]);
    // Countdown and frame length need not divide evenly and the sums are rounded, so the count may
    // be off by a frame, but not by two.
    EXPECT_NEAR(frozenFrames * kFrame, Match::kCountdownSeconds, kFrame * 1.5f);
    EXPECT_EQ(parts[1], parts[0]) << "the countdown changed the arena";
    EXPECT_NE(parts[2], parts[1]) << "play never went on after the countdown";
    // Makes sure that the snapshots list turret timers at all, without which their being equal
    // would say nothing about the turrets.
    EXPECT_NE(parts[2].find("fire timer"), std::string::npos);
}

namespace {

class MatchOfTwo : public PlayWithTwoPlayers {
protected:
    // The base SetUp has already entered play, so this enters it a second time to begin afresh
    // with the new setting. With roundsToWin at 1 the result is a plain round, not a match.
    void StartMatch(unsigned int roundsToWin) {
        SettingsManager::Instance()->roundsToWin = roundsToWin;
        ASSERT_TRUE(states->Enter(Screen::kPlay));
    }

    // Returns at once when nothing is frozen, and gives up after 1000 frames, leaving it to the
    // caller to check the phase.
    void PlayThroughFreeze() {
        for (int frame = 0; frame < 1000 && states->playState->Frozen(); ++frame) {
            Frames(1);
        }
    }

    // The frames until the intermission that follows the frame of the hits ends.
    int IntermissionFrames() {
        int frames = 0;
        // An intermission ends in one of two ways: by a change of phase when another round
        // follows, or by leaving for the menu when the match is won. Both are watched, the state's
        // name first.
        while (states->GetCurrentStateName() == "PlayState" && states->playState->match.phase == Match::Phase::Intermission) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    Match& match() { return states->playState->match; }
};

}  // namespace

TEST_F(MatchOfTwo, ScriptedHitsDriveAMatchToThreeWithADrawAndTheMenuNamesTheWinner) {
    StartMatch(3);
    ASSERT_TRUE(states->playState->inMatch);
    // Player 1 is left standing in rounds 1, 3 and 4; round 2 ends with both out at once.
    const std::vector<std::vector<int>> hits = {{1}, {0, 1}, {1}, {1}};
    const std::vector<int> pointsAfter = {1, 1, 2, 3};
    for (std::size_t r = 0; r < hits.size(); ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        PlayThroughFreeze();
        ASSERT_EQ(match().phase, Match::Phase::Playing);
        EXPECT_TRUE(players[0]->active && players[1]->active) << "every player back for the round";
        Frames(5);
        // All flags of a round are cleared before a single frame runs, so in round 2 both players
        // go out in the same frame and neither is the last one standing.
        for (int hit : hits[r]) {
            players[static_cast<std::size_t>(hit)]->active = false;
        }
        Frames(1);
        EXPECT_EQ(match().PointsOf(0), pointsAfter[r]);
        EXPECT_EQ(match().PointsOf(1), 0);
        EXPECT_EQ(states->playState->round.entries[0].points, pointsAfter[r]) << "the badge's pips";
        // r counts from 0, so r == 1 is the drawn round 2. Rounds 1 and 3 name a round winner, and
        // round 4 brings the third point and with it the match.
        EXPECT_EQ(MatchBanner::Text(match()), r == 1              ? "Nobody takes the round"
                                              : r + 1 < hits.size() ? "Player 1 takes the round"
                                                                    : "Player 1 wins the match");
        const int frames = IntermissionFrames();
        EXPECT_NEAR(frames * kFrame, Match::kIntermissionSeconds, kFrame * 1.5f);
    }
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    ASSERT_NE(states->playState->FinishedMatch(), nullptr);
    EXPECT_EQ(states->playState->FinishedMatch()->winner, 0);
    EXPECT_EQ(RoundResults::MatchHeadline(*states->playState->FinishedMatch()), "Player 1 wins the match");
    std::vector<std::string> headlines;
    // Every widget is looked at and those of other types are skipped by the cast, so the
    // comparison below also fails if a second result is shown.
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        if (const auto results = std::dynamic_pointer_cast<RoundResults>(widget)) {
            headlines.push_back(results->headline);
        }
    }
    EXPECT_EQ(headlines, std::vector<std::string>{"Player 1 wins the match"});
}

TEST_F(MatchOfTwo, EachPlayerIsShownAtItsStartThroughTheCountdown) {
    StartMatch(2);
    Frames(1);
    ASSERT_TRUE(states->playState->Frozen());
    for (const auto& player : players) {
        const auto sprite = player->GetComponent<SpriteComponent>();
        // Changing the offset by hand moves the expected place, so a sprite that is not placed
        // anew in each frozen frame would be left behind.
        sprite->offset = {32.f, 32.f};
        Frames(1);
        EXPECT_EQ(sprite->sprite->getPosition(), player->startPosition + sprite->offset);
    }
}

TEST_F(MatchOfTwo, SpaceInAMatchAbandonsItAndTheMenuShowsNoResult) {
    StartMatch(2);
    PlayThroughFreeze();
    // Both out at once scores no point and starts an intermission, so the match is left after a
    // finished round but without a winner.
    players[0]->active = false;
    players[1]->active = false;
    Frames(1);
    ASSERT_EQ(match().phase, Match::Phase::Intermission);

    states->SwitchState("MainMenuState");

    EXPECT_EQ(states->playState->FinishedMatch(), nullptr);
    EXPECT_FALSE(states->playState->ShowsRoundResult());
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        EXPECT_EQ(std::dynamic_pointer_cast<RoundResults>(widget), nullptr) << "a result shown";
    }
}

TEST_F(MatchOfTwo, WithoutAMatchARoundStillEndsOnlyWhenEveryPlayerIsOut) {
    StartMatch(1);
    ASSERT_FALSE(states->playState->inMatch);
    EXPECT_FALSE(states->playState->Frozen()) << "no countdown";
    // One player left standing would end a round of a match. Here the round has to go on until the
    // second one is out too.
    players[1]->active = false;
    Frames(1);
    EXPECT_EQ(states->GetCurrentStateName(), "PlayState");
    players[0]->active = false;
    Frames(1);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_TRUE(states->playState->ShowsRoundResult());
}

namespace {

// A started game with one player on the shipped arena, a round at a time.
class LonePlayerBest : public ::testing::Test {
protected:
    static TestGame::Options Lone() {
        TestGame::Options options;
        options.settings = {{"players", "1"}, {"rounds_to_win", "1"}};
        options.map = "topdowntest01.tmx";
        options.firstState = Screen::kPlay;
        return options;
    }

    // Plays `seconds` of a round, then the player is hit: back on the menu.
    void PlayRoundLasting(float seconds) {
        // The first call finds play already running, since the options start the game in it. Later
        // calls come from the menu where the last round ended.
        if (states->GetCurrentStateName() != Screen::kPlay) {
            states->SwitchState(Screen::kPlay);
        }
        // Half a frame of margin absorbs the rounding of the running sum: for 1 s the loop makes
        // 60 steps and stops with played near 1, where a bare comparison might run one more.
        for (float played = 0.f; played + kFrame / 2.f < seconds; played += kFrame) {
            ASSERT_EQ(states->GetCurrentStateName(), Screen::kPlay) << "the player was hit early";
            // The turrets' bullets are not what this is about.
            for (const auto& bullet : GameObjectManager::Instance()->bullets) {
                bullet->active = false;
            }
            loop->Frame(kFrame);
        }
        GameObjectManager::Instance()->players.front()->active = false;
        // This frame notices the hit and ends the round, so the time kept is that of the loop
        // above.
        loop->Frame(kFrame);
        ASSERT_EQ(states->GetCurrentStateName(), Screen::kMainMenu);
    }

    // Gives the text of each result line in its order, or an empty list when no result is on the
    // screen.
    std::vector<std::string> ResultLines() const {
        std::vector<std::string> texts;
        for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
            if (const auto results = std::dynamic_pointer_cast<RoundResults>(widget)) {
                for (const auto& line : results->lines) {
                    texts.push_back(line.text);
                }
            }
        }
        return texts;
    }

    std::string ScoresFile() const { return ReadWholeFile(loop->tree->root() / "config" / "scores.txt"); }

    // Members are initialised in the order they are declared, so the display is there before the
    // TestGame is built.
    const XSession& display = UsePrivateDisplay();
    std::unique_ptr<TestGame> loop = std::make_unique<TestGame>(Lone());
    GameStateManager* states = GameStateManager::Instance();
};

}  // namespace

TEST_F(LonePlayerBest, ALonePlayersLongestRoundOnTheMapIsKeptInTheScoresFileAndShownInTheResult) {
    ASSERT_TRUE(ScoresFile().empty()) << "no best before the first round";

    PlayRoundLasting(1.f);
    const std::vector<std::string> first = ResultLines();
    ASSERT_EQ(first.size(), 2u);
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    // Whatever follows the time is left open.
    EXPECT_EQ(first[1].rfind("New best: 1.0 s", 0), 0u) << first[1];
    const std::string kept = ScoresFile();
    EXPECT_EQ(kept.rfind("topdowntest01.tmx = 1.0", 0), 0u) << kept;

    PlayRoundLasting(0.5f);
    const std::vector<std::string> shorter = ResultLines();
    ASSERT_EQ(shorter.size(), 2u);
    EXPECT_EQ(shorter[1].rfind("best 1.0 s", 0), 0u) << "a shorter round keeps the best: " << shorter[1];
    // The whole file is compared, so a shorter round may not change any of it.
    EXPECT_EQ(ScoresFile(), kept);

    PlayRoundLasting(2.f);
    EXPECT_EQ(ResultLines()[1].rfind("New best: 2.0 s", 0), 0u);
    EXPECT_EQ(ScoresFile().rfind("topdowntest01.tmx = 2.0", 0), 0u);
}

TEST_F(LonePlayerBest, TheBestTimeStandsUnderTheBadgeOnceThereIsOneAndComesBackWithTheNextRun) {
    // Ink in the player's colour under the lone badge, as the HUD draws it now.
    const auto bestShown = [] {
        // The strip is as wide as the field and drawn unscaled, so the badge's area can be used
        // directly as pixel coordinates.
        Canvas canvas(1920, 120, sf::Color::Black);
        for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
            if (std::dynamic_pointer_cast<Hud>(widget)) {
                widget->draw(canvas.target());
            }
        }
        const sf::Image picture = canvas.Snapshot();
        const sf::FloatRect badge = Hud::BadgeArea(0, 1);
        const sf::Color colour = PlayerColour(0);
        for (auto y = static_cast<unsigned int>(badge.top + badge.height); y < badge.top + badge.height + 30; ++y) {
            for (auto x = static_cast<unsigned int>(badge.left); x < badge.left + badge.width; ++x) {
                const sf::Color c = picture.getPixel(x, y);
                // Channels are unsigned bytes but are subtracted as int, so 200 - 230 gives -30
                // and abs is needed. The tolerance of 60 lets softened letter edges count, and
                // ruling out black keeps the background from matching a dark player colour.
                if (std::abs(c.r - colour.r) < 60 && std::abs(c.g - colour.g) < 60 && std::abs(c.b - colour.b) < 60 &&
                    c != sf::Color::Black) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(bestShown()) << "no best on the map yet";
    PlayRoundLasting(1.f);

    states->SwitchState(Screen::kPlay);
    EXPECT_TRUE(bestShown());

    // The next run reads the file this one left.
    BestTimes::Instance()->Load((loop->tree->root() / "config" / "scores.txt").string());
    ASSERT_TRUE(BestTimes::Instance()->Best("topdowntest01.tmx"));
    // The tolerance is just over one frame of 1/60 s.
    EXPECT_NEAR(*BestTimes::Instance()->Best("topdowntest01.tmx"), 1.f, 0.02f);
}
