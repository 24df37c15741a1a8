/*
 * Drives PlayerController with scripted keys and virtual pads and checks its direction, the forces
 * queued on the body, the rotation and the log. Key events go from ScriptedKeyboard through
 * InputManager to the controllers' handlers, which set the direction or queue a dash; a separate
 * Update call turns the direction into a push and a rotation. Input, settings, game states and the
 * player list are singletons, so settings a controller reads at Init must be in place before the
 * player is added. A second fixture adds pads and runs the steps of a frame in a set order.
 */
#include "gameplay/PlayerController.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/Deflector.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "physics/RigidBodyComponent.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/CapturedLog.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "support/VirtualPad.h"
#include "world/GameObjectFactory.h"

namespace {

using Key = sf::Keyboard::Key;

const sf::Vector2f kPlayerSize(64.f, 64.f);
// Handed to the factory and used again in the expected push: a full direction of (1, 0) gives a
// force of (500, 0).
const float kPlayerSpeed = 500.f;
const int kPlayerLayer = 1;
// The time step passed to Update. The expected push is direction times speed, with no time factor.
const float kFrame = 1.f / 60.f;
// Also used for forces. Floats near 20000 lie about 0.002 apart, so for a dash this tolerance
// demands the exact value.
const float kTolerance = 1e-3f;
const float kDegreeTolerance = 0.01f;
// 1 / sqrt(2) to four digits; the rounding error is far below kTolerance.
const float kDiagonal = 0.7071f;

struct TestPlayer {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<PlayerController> controller;
    std::shared_ptr<RigidBodyComponent> body;
};

// A failure is reported at these lines, not at the caller's, so table tests need their
// SCOPED_TRACE to show which case broke.
void ExpectNear(sf::Vector2f actual, sf::Vector2f expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// SFML keeps rotations in [0, 360).
float ScreenRotation(float degrees) {
    // Adding a full turn first keeps fmod from returning a negative value: -90 becomes 270, -180
    // becomes 180 and 90 stays 90. Inputs must not be below -360.
    return std::fmod(degrees + 360.f, 360.f);
}

// Builds the whole log line, stamp included, for an exact match. The player number counts from
// one, unlike the player id.
std::string HeldLine(int playerNumber, const std::string& keyName) {
    return std::string(CapturedLog::kStamp) + "[INFO][PlayerController]Player " + std::to_string(playerNumber) +
           " held key " + keyName;
}

class PlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any AddPlayer, because a controller's Init looks up its key bindings
        // and fails without them.
        BindShippedKeys();
        PrepareMainMenu();
        ASSERT_TRUE(states->Enter(Screen::kMainMenu));
        // As start-up does: Space, Escape and P work the screens.
        states->AnswerFixedKeys();
    }

    // A player from the factory whose components are initialised as at start-up.
    TestPlayer AddPlayer(int playerId) {
        TestPlayer player = BuildPlayer(playerId);
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void.
        EXPECT_TRUE(player.object->InitComponents());
        return player;
    }

    // Leaves the components uninitialised, so a test can call Init itself and watch it fail.
    TestPlayer BuildPlayer(int playerId) {
        factory.CreatePlayer({300.f, 300.f}, kPlayerSize, playerId, kPlayerSpeed, kPlayerLayer,
                             std::make_shared<sf::Sprite>());
        // The factory call's result is not used; the new player is picked up as the last entry in
        // the manager's list.
        const auto object = GameObjectManager::Instance()->players.back();
        return {object, object->GetComponent<PlayerController>(), object->GetComponent<RigidBodyComponent>()};
    }

    void EnterPlay() { states->SwitchState("PlayState"); }
    // Runs input handling alone. Controllers are not updated here, so movement pushes appear only
    // when a test calls Update, and forces queued by Frame come from dashes.
    void Frame() { input->Update(); }

    CapturedLog log;
    ScriptedKeyboard keyboard;
    GameObjectFactory factory;
    InputManager* input = InputManager::Instance();
    GameStateManager* states = GameStateManager::Instance();
};

struct FacingCase {
    const char* what;
    Key key;
    float rotation;
};

struct ReleaseOrderCase {
    const char* what;
    bool releaseFirst;
};

}  // namespace

TEST_F(PlayerControllerTest, RegistersItsOwnKeysAndOnlyTheFirstPlayerTheSwitchCloseAndPauseKeys) {
    // These three keys are watched through the first player but are not among its six actions,
    // which is why its watched set has nine keys while its own map has six.
    const std::unordered_set<Key> screensKeys = {Key::Space, Key::Escape, Key::P};
    const struct {
        int playerId;
        std::unordered_set<Key> watched;
    } cases[] = {{0, {Key::W, Key::A, Key::S, Key::D, Key::Q, Key::E, Key::Space, Key::Escape, Key::P}},
                 {1, {Key::Up, Key::Left, Key::Down, Key::Right, Key::RControl, Key::RShift}}};
    std::vector<TestPlayer> players;
    for (const auto& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.playerId + 1));
        // Emptied for each player, so the set compared below holds just the keys this player's
        // Init registered.
        input->registeredKeys.clear();
        players.push_back(AddPlayer(c.playerId));

        EXPECT_EQ(input->registeredKeys, c.watched);
        EXPECT_EQ(players.back().controller->keys.size(), 6u) << "its six actions";
    }
    // One handler per player for each kind of event. Clearing the registered keys above leaves
    // these lists alone.
    for (const KeyEvent event : {KeyEvent::Pressed, KeyEvent::Held, KeyEvent::Released}) {
        EXPECT_EQ(input->actions[event].size(), 2u);
    }

    // The screens answer those keys; neither player's own handler does anything with them.
    for (const char* screen : {Screen::kMainMenu, Screen::kPlay}) {
        ASSERT_TRUE(states->Enter(screen));
        for (const Key key : screensKeys) {
            for (const TestPlayer& player : players) {
                player.controller->OnKeyPressed(key);
            }
        }
        EXPECT_EQ(states->GetCurrentStateName(), screen);
        EXPECT_FALSE(states->playState->paused);
    }
}

TEST_F(PlayerControllerTest, APlayerWithoutKeyBindingsFailsToStartWithAnError) {
    struct MissingCase {
        const char* what;
        int playerId;
        bool bindingsLoaded;
        const char* shownNumber;
    };
    // The shown number is id + 1 worked out in a type wider than int: the largest int gives
    // 2147483648, which an int could not hold. The case without settings stands last because the
    // loop clears the bindings and does not load them again.
    const std::vector<MissingCase> cases = {
        {"a fifth player", 4, true, "5"},
        {"the largest id a map can give", std::numeric_limits<int>::max(), true, "2147483648"},
        {"the smallest id", std::numeric_limits<int>::min(), true, "-2147483647"},
        {"the first player before the settings are loaded", 0, false, "1"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bindingsLoaded) {
            SettingsManager::Instance()->keybinds.clear();
        }
        const TestPlayer player = BuildPlayer(c.playerId);
        // Taken after the player is built, so that the search below looks only at lines written
        // from Init onwards.
        const std::size_t linesBefore = log.Lines().size();

        // A failed Init has to leave nothing behind: no watched keys, no handlers and no partly
        // filled key map, as the checks below demand.
        EXPECT_FALSE(player.controller->Init());

        EXPECT_TRUE(input->registeredKeys.empty());
        EXPECT_TRUE(input->actions.empty());
        EXPECT_TRUE(player.controller->keys.empty());
        const auto lines = log.Lines();
        const std::string errorStart = std::string(CapturedLog::kStamp) +
                                       "[ERROR][PlayerController]No key bindings for player " + c.shownNumber + " ";
        // rfind with position 0 tests for a prefix. The space that ends errorStart keeps number 5
        // from matching 50, and the min keeps the start iterator within the list.
        EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(linesBefore, lines.size())),
                                lines.end(), [&](const std::string& line) { return line.rfind(errorStart, 0) == 0; }));
    }
}

TEST_F(PlayerControllerTest, HoldingUpAndRightEndsEveryFrameOnTheDiagonal) {
    const TestPlayer player = AddPlayer(0);
    EnterPlay();
    keyboard.Hold(Key::W);
    keyboard.Hold(Key::D);

    // The frame in which a key goes down raises Pressed, and direction follows Held, which starts
    // one frame later. Many tests here run two frames after Hold for this reason.
    Frame();  // the frame of the press only
    ExpectNear(player.controller->direction, {0.f, 0.f});
    // Up and right add up to (1, -1), which is rescaled to length 1. Repeating the frame shows
    // that the result neither grows nor shrinks while the keys stay down.
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        SCOPED_TRACE(frame);
        ExpectNear(player.controller->direction, {kDiagonal, -kDiagonal});
    }

    // Letting go of one key must bring the other back to full length: (0.7071, -0.7071) becomes
    // (0, -1), not (0, -0.7071).
    keyboard.Release(Key::D);
    Frame();
    ExpectNear(player.controller->direction, {0.f, -1.f});
}

// The player is an index from zero into the list of added players, and the direction is in screen
// terms, where y grows downwards.
struct OwnKeyCase {
    std::size_t player;
    Key key;
    sf::Vector2f direction;
};

TEST_F(PlayerControllerTest, EachOfFourPlayersMovesWithItsOwnKeysAndNoOtherPlayersKeys) {
    std::vector<TestPlayer> players;
    for (int id = 0; id < 4; ++id) {
        players.push_back(AddPlayer(id));
    }
    EnterPlay();
    const std::vector<OwnKeyCase> cases = {
        {0, Key::D, {1.f, 0.f}},       {1, Key::Left, {-1.f, 0.f}}, {2, Key::K, {0.f, 1.f}},
        {3, Key::Numpad8, {0.f, -1.f}}, {3, Key::Numpad6, {1.f, 0.f}},
    };
    for (const OwnKeyCase& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.player + 1) + ", key " + std::to_string(c.key));
        keyboard.Hold(c.key);
        Frame();
        Frame();

        // All four controllers hear the key, so each one is checked: the owner takes the direction
        // and the other three stay at zero.
        for (std::size_t i = 0; i < players.size(); ++i) {
            ExpectNear(players[i].controller->direction, i == c.player ? c.direction : sf::Vector2f());
        }
        // Returns the owner to rest, so the next case starts with nobody moving.
        keyboard.Release(c.key);
        Frame();
        ExpectNear(players[c.player].controller->direction, {0.f, 0.f});
    }
}

TEST_F(PlayerControllerTest, ReleasingRightWhileUpStaysHeldLeavesStraightUpInEitherOrder) {
    const std::vector<ReleaseOrderCase> cases = {
        {"release handled before the held key", true},
        {"held key handled before the release", false},
    };
    const TestPlayer player = AddPlayer(0);
    EnterPlay();
    for (const ReleaseOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Calling the handlers directly lets the test choose their order, which a dispatched frame
        // would not. Starting on the diagonal leaves a sideways part that the release has to
        // remove.
        player.controller->direction = {kDiagonal, -kDiagonal};
        if (c.releaseFirst) {
            player.controller->OnKeyReleased(Key::D);
            player.controller->OnKeyHeld(Key::W);
        } else {
            player.controller->OnKeyHeld(Key::W);
            player.controller->OnKeyReleased(Key::D);
        }
        ExpectNear(player.controller->direction, {0.f, -1.f});
    }
}

TEST_F(PlayerControllerTest, EachDashPressWhileMovingAddsOneStepForceAlongTheDirection) {
    const TestPlayer player = AddPlayer(0);
    EnterPlay();

    // A dash acts along the current direction, so at rest there is nothing to push along and the
    // press is dropped.
    keyboard.Hold(Key::E);
    Frame();
    EXPECT_TRUE(player.body->pendingForces.empty()) << "a dash at rest";
    keyboard.Release(Key::E);
    Frame();

    keyboard.Hold(Key::W);
    Frame();
    Frame();
    // Two frames of movement queue nothing because Update is not called, so the counts that follow
    // are counts of dashes.
    ASSERT_TRUE(player.body->pendingForces.empty());
    keyboard.Hold(Key::E);
    // The first frame is the press and the second a hold; only the press may dash.
    Frame();
    Frame();
    ASSERT_EQ(player.body->pendingForces.size(), 1u) << "held dash key dashes once";
    ExpectNear(player.body->pendingForces.front(), {0.f, -20000.f});

    // A new dash needs a release first. The count reaches 2 because nothing in this test takes
    // forces off the list.
    keyboard.Release(Key::E);
    Frame();
    keyboard.Hold(Key::E);
    Frame();
    EXPECT_EQ(player.body->pendingForces.size(), 2u);
}

TEST_F(PlayerControllerTest, DashKeyDoesNothingInTheMenu) {
    const TestPlayer player = AddPlayer(0);
    // Set by hand so that the dash has a direction to use; its absence is then due to the menu and
    // not to standing still.
    player.controller->direction = {1.f, 0.f};

    keyboard.Hold(Key::E);
    Frame();

    EXPECT_TRUE(player.body->pendingForces.empty());
}

TEST_F(PlayerControllerTest, DashBoundToTheSwitchKeySwitchesToTheMenuWithoutDashing) {
    // Changed before the player is added, because Init reads the bindings.
    SettingsManager::Instance()->keybinds["player1"]["dash"] = Key::Space;
    const TestPlayer player = AddPlayer(0);
    EnterPlay();
    // Set after EnterPlay, since entering play works out the direction again from the held keys
    // and would wipe it.
    player.controller->direction = {1.f, 0.f};

    // Space now means both dash and switch screen. The screen change wins, and the same press must
    // not queue a dash as well.
    keyboard.Hold(Key::Space);
    Frame();

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_TRUE(player.body->pendingForces.empty());
}

TEST_F(PlayerControllerTest, MovingPlayerIsPushedEveryFrameAndTurnsToFaceItsDirection) {
    const std::vector<FacingCase> cases = {
        {"up", Key::W, 0.f},
        {"right", Key::D, 90.f},
        {"left", Key::A, -90.f},
        {"down", Key::S, -180.f},
    };
    const TestPlayer player = AddPlayer(0);
    EnterPlay();
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Direction and forces are cleared for each case, so the single force found below comes
        // from this case's Update.
        player.controller->direction = {0.f, 0.f};
        player.body->pendingForces.clear();
        keyboard.Hold(c.key);
        Frame();
        Frame();

        player.controller->Update(kFrame);

        // Left is listed as -90 but read back from SFML as 270, so the expected angle goes through
        // ScreenRotation first.
        EXPECT_NEAR(player.object->getRotation(), ScreenRotation(c.rotation), kDegreeTolerance);
        ASSERT_EQ(player.body->pendingForces.size(), 1u);
        ExpectNear(player.body->pendingForces.front(), player.controller->direction * kPlayerSpeed);
        keyboard.Release(c.key);
        Frame();
    }
}

TEST_F(PlayerControllerTest, PlayerAtRestIsNotPushedAndKeepsItsLastRotation) {
    const TestPlayer player = AddPlayer(0);
    EnterPlay();
    keyboard.Hold(Key::D);
    Frame();
    Frame();
    player.controller->Update(kFrame);
    keyboard.Release(Key::D);
    Frame();
    // Drops the push queued while the player was still moving; otherwise the last check would see
    // that one.
    player.body->pendingForces.clear();

    player.controller->Update(kFrame);

    // With a zero direction there is no angle to face, so Update leaves the 90 degrees from moving
    // right in place and queues no force.
    ExpectNear(player.controller->direction, {0.f, 0.f});
    EXPECT_NEAR(player.object->getRotation(), 90.f, kDegreeTolerance);
    EXPECT_TRUE(player.body->pendingForces.empty());
}

TEST_F(PlayerControllerTest, TheDirectionIsTakenFromTheDirectionKeysHeldNow) {
    const struct {
        const char* what;
        std::vector<Key> held;
        sf::Vector2f direction;
    } cases[] = {
        {"none", {}, {0.f, 0.f}},
        {"up", {Key::W}, {0.f, -1.f}},
        {"left", {Key::A}, {-1.f, 0.f}},
        {"down", {Key::S}, {0.f, 1.f}},
        {"right", {Key::D}, {1.f, 0.f}},
        {"down and right, rescaled", {Key::S, Key::D}, {kDiagonal, kDiagonal}},
        {"up and left, rescaled", {Key::W, Key::A}, {-kDiagonal, -kDiagonal}},
        {"left and right cancel", {Key::A, Key::D}, {0.f, 0.f}},
        {"up and down cancel, left stays", {Key::W, Key::S, Key::A}, {-1.f, 0.f}},
        {"dash, deflect and another player's key move nobody", {Key::E, Key::Q, Key::Up}, {0.f, 0.f}},
    };
    const TestPlayer player = AddPlayer(0);
    // Player 2 is added so that its Up key is watched as well, which lets the last case show that
    // player 1 ignores it.
    AddPlayer(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Releases the keys of the case before, including ones that were not down, so that only
        // this case's keys are held.
        for (const Key key : {Key::W, Key::A, Key::S, Key::D, Key::E, Key::Q, Key::Up}) {
            keyboard.Release(key);
        }
        for (const Key key : c.held) {
            keyboard.Hold(key);
        }
        Frame();
        // A leftover value that matches no expected result. It shows that the direction is built
        // anew from the held keys, not adjusted: down and right add to (1, 1) and are rescaled to
        // (0.7071, 0.7071), whatever was there before.
        player.controller->direction = {0.3f, -0.6f};
        player.controller->TakeDirectionFromHeldKeys();
        ExpectNear(player.controller->direction, c.direction);
    }
}

// Hold a key in play, let play stand still, let go of the key there, and come back to play.
TEST_F(PlayerControllerTest, AKeyLetGoWhilePlayStoodStillNoLongerMovesAnyPlayerWhenPlayGoesOn) {
    // Each case pairs a way of stopping play with the way back. Releases made in between are not
    // acted on by the movement handlers, so the direction has to be read afresh when play goes on.
    const struct {
        const char* what;
        std::function<void()> standStill;
        std::function<void()> goOn;
    } cases[] = {
        {"leaving for the menu", [&] { keyboard.Tap(Key::Space); }, [&] { keyboard.Tap(Key::Space); }},
        {"the round ending with every player hit",
         [&] {
             // With no active player left, the next PlayState update ends the round and goes to
             // the menu.
             for (const auto& player : GameObjectManager::Instance()->players) {
                 player->active = false;
             }
             states->playState->Update(kFrame);
             // A fatal assertion inside a lambda leaves only the lambda, so the test checks again
             // after standStill that play has really stopped.
             ASSERT_EQ(states->GetCurrentStateName(), "MainMenuState");
         },
         [&] { keyboard.Tap(Key::Space); }},
        {"a pause", [&] { keyboard.Tap(Key::P); }, [&] { keyboard.Tap(Key::P); }},
    };
    // One movement key for each player, in the order of their ids, so that all four are moving
    // before play stops.
    const std::vector<Key> heldKeys = {Key::A, Key::Down, Key::I, Key::Numpad6};
    std::vector<TestPlayer> players;
    for (int id = 0; id < 4; ++id) {
        players.push_back(AddPlayer(id));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnterPlay();
        for (const Key key : heldKeys) {
            keyboard.Hold(key);
        }
        Frame();
        Frame();
        for (const auto& player : players) {
            ASSERT_NE(player.controller->direction, sf::Vector2f(0.f, 0.f));
        }
        c.standStill();
        ASSERT_TRUE(states->GetCurrentStateName() != "PlayState" || states->playState->paused);
        for (const Key key : heldKeys) {
            keyboard.Release(key);
        }
        // Lets the input side see the releases while play is still stopped, which is the situation
        // under test.
        Frame();
        c.goOn();
        ASSERT_EQ(states->GetCurrentStateName(), "PlayState");
        ASSERT_FALSE(states->playState->paused);

        for (const auto& player : players) {
            SCOPED_TRACE("player " + std::to_string(player.controller->playerId + 1));
            EXPECT_EQ(player.controller->direction, sf::Vector2f(0.f, 0.f));
            // Any force found after Update is then a push from this call, caused by a direction
            // that outlived its key.
            player.body->pendingForces.clear();
            player.controller->Update(kFrame);
            EXPECT_TRUE(player.body->pendingForces.empty()) << "pushed by a key let go";
        }
        // Back to the menu, so that EnterPlay in the next case is a real change of state.
        states->SwitchState("MainMenuState");
    }
}

TEST_F(PlayerControllerTest, AKeyPressedWhilePlayStoodStillAndHeldOnMovesThePlayerAsSoonAsPlayGoesOn) {
    const TestPlayer player = AddPlayer(0);
    keyboard.Hold(Key::D);
    Frame();
    // No Frame follows before the check, so the direction must come from entering play itself and
    // not from a later Held event.
    EnterPlay();
    ExpectNear(player.controller->direction, {1.f, 0.f});

    // Tap has the key handled by itself, with no Frame needed. D is then exchanged for S during
    // the pause, and on resuming the direction must be down, with nothing left of the old right.
    keyboard.Tap(Key::P);
    keyboard.Release(Key::D);
    keyboard.Hold(Key::S);
    Frame();
    keyboard.Tap(Key::P);
    ExpectNear(player.controller->direction, {0.f, 1.f});
}

TEST_F(PlayerControllerTest, HeldKeysAreLoggedByEveryPlayerAlsoInTheMenu) {
    const TestPlayer first = AddPlayer(0);
    AddPlayer(1);
    keyboard.Hold(Key::W);

    // Three frames make one press and two holds, so each player logs two lines. Player 2 logs W as
    // well, although it is not one of its keys, and in the menu the direction stays zero.
    Frame();
    Frame();
    Frame();

    EXPECT_EQ(log.Count(HeldLine(1, "W")), 2);
    EXPECT_EQ(log.Count(HeldLine(2, "W")), 2);
    ExpectNear(first.controller->direction, {0.f, 0.f});
}

TEST_F(PlayerControllerTest, WhilePausedMovementAndDashKeysDoNothingButSpaceAndEscapeKeepTheirMeaning) {
    // A real window is opened because the last step checks that Escape closes it.
    UsePrivateDisplay();
    TestGame loop;
    loop.OpenWindow();
    const TestPlayer player = AddPlayer(0);
    EnterPlay();
    keyboard.Hold(Key::W);
    Frame();
    Frame();
    ASSERT_NE(player.controller->direction, sf::Vector2f(0.f, 0.f));
    // Kept for comparison: during the pause the direction must stay frozen, even though D goes
    // down and W is let go.
    const sf::Vector2f moving = player.controller->direction;

    keyboard.Tap(Key::P);
    ASSERT_TRUE(states->playState->paused);
    keyboard.Hold(Key::D);
    Frame();
    Frame();
    keyboard.Release(Key::W);
    Frame();
    keyboard.Tap(Key::E);

    EXPECT_EQ(player.controller->direction, moving) << "held and released keys are ignored";
    EXPECT_TRUE(player.body->pendingForces.empty()) << "no dash";

    keyboard.Tap(Key::Space);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    // Play was left while paused. Entering it again must clear the flag, or the new round would
    // start standing still.
    EnterPlay();
    EXPECT_FALSE(states->playState->paused) << "a new round starts unpaused";
    // Pauses again so that Escape is tried during a pause, as Space was above.
    keyboard.Tap(Key::P);
    keyboard.Tap(Key::Escape);
    EXPECT_FALSE(loop.game.window.isOpen());
}

TEST_F(PlayerControllerTest, EachPlayersDeflectKeyOpensItsOwnWindowInPlayWhenDeflectIsOn) {
    const Key deflectKeys[] = {Key::Q, Key::RControl, Key::U, Key::Numpad7};
    std::vector<TestPlayer> players;
    for (int id = 0; id < 4; ++id) {
        players.push_back(AddPlayer(id));
    }
    // Switched on after the players were added, so the setting has to be read when the key is
    // pressed and not at Init.
    SettingsManager::Instance()->deflect = true;
    EnterPlay();
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE("player " + std::to_string(id + 1));
        keyboard.Hold(deflectKeys[id]);
        Frame();
        keyboard.Release(deflectKeys[id]);
        Frame();
        for (int other = 0; other < 4; ++other) {
            const auto deflector = players[static_cast<std::size_t>(other)].object->GetComponent<Deflector>();
            // No window closes during the loop, so the open ones pile up: after player 2's key,
            // players 1 and 2 are open and players 3 and 4 still shut.
            EXPECT_EQ(deflector->WindowOpen(), other <= id) << "player " << other + 1;
        }
    }
    // The key was down for one frame, so its press is logged exactly once.
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][PlayerController]Player 4 deflects"), 1);
}

TEST_F(PlayerControllerTest, TheDeflectKeyDoesNothingWithDeflectOffInTheMenuOrWhilePaused) {
    struct Case {
        const char* what;
        bool deflectOn;
        bool inPlay;
        bool paused;
    };
    for (const Case& c : {Case{"deflect off", false, true, false}, Case{"in the menu", true, false, false},
                          Case{"paused", true, true, true}}) {
        SCOPED_TRACE(c.what);
        const TestPlayer player = AddPlayer(0);
        SettingsManager::Instance()->deflect = c.deflectOn;
        ASSERT_TRUE(states->Enter(Screen::kMainMenu));
        if (c.inPlay) {
            EnterPlay();
        }
        // Written directly, without the pause key, and after EnterPlay, because entering play
        // starts unpaused and would undo it.
        states->playState->paused = c.paused;

        keyboard.Hold(Key::Q);
        Frame();
        keyboard.Release(Key::Q);
        Frame();

        EXPECT_FALSE(player.object->GetComponent<Deflector>()->WindowOpen());
        // The states object and the player list outlive the loop pass, so the pause is lifted and
        // this player is taken out before the next one is added.
        states->playState->paused = false;
        player.object->active = false;
    }
}

namespace {

// Player 1 on pad 1 and player 2 on keys, each frame dispatching keys and pads
// and updating both players, as the frame loop does.
class PadPlayerTest : public PlayerControllerTest {
protected:
    void SetUp() override {
        PlayerControllerTest::SetUp();
        ASSERT_TRUE(pads->Open());
        // Player 1 gets the pad with index 0; a default PlayerDevice means keys.
        SettingsManager::Instance()->devices = {PlayerDevice::Pad(0), PlayerDevice(), PlayerDevice(), PlayerDevice()};
        onPad = AddPlayer(0);
        onKeys = AddPlayer(1);
        first = std::make_unique<VirtualPad>();
        second = std::make_unique<VirtualPad>();
        // Found here rather than by a frame: the frame's pad watch would give
        // pad 2 to player 2, who is to play on keys.
        pads->Update();
        // The tests count on the first virtual pad being index 0 and the second index 1, so a
        // wrong setup stops here.
        ASSERT_TRUE(pads->Connected(0));
        ASSERT_TRUE(pads->Connected(1));
        EnterPlay();
    }
    // GamePads and the settings are singletons that live on after the test, so handlers, open pads
    // and seats are all reset here and do not reach the next one.
    void TearDown() override {
        first.reset();
        second.reset();
        pads->ClearCallbacks();
        pads->Close();
        SettingsManager::Instance()->devices = {};
    }
    // Clears the queued forces first, so what a test finds afterwards belongs to this frame alone.
    // Input is dispatched before the updates, which puts a dash ahead of the movement push in the
    // list. While play is paused the updates are skipped, so a force found then could only come
    // from a handler.
    void PadFrame() {
        for (const TestPlayer* player : {&onPad, &onKeys}) {
            player->body->pendingForces.clear();
        }
        input->Update();
        pads->Update();
        states->NoticePads();
        if (states->PlayPaused()) {
            return;
        }
        for (const TestPlayer* player : {&onPad, &onKeys}) {
            player->controller->Update(kFrame);
        }
    }
    // Holds the button for one frame. The release is set afterwards and is seen only by the next
    // PadFrame, so pressing the same button twice in a row needs a frame in between.
    void Press(PadButton button) {
        first->SetButton(button, true);
        PadFrame();
        first->SetButton(button, false);
    }

    GamePads* pads = GamePads::Instance();
    TestPlayer onPad;
    TestPlayer onKeys;
    std::unique_ptr<VirtualPad> first;
    std::unique_ptr<VirtualPad> second;
};

}  // namespace

TEST_F(PadPlayerTest, TheLeftStickPastTheDeadZoneMovesThePlayerOnThePadAndNoOther) {
    // A tilt of 0.2 must count as no tilt at all, giving a zero direction and no push.
    first->MoveStick(0.2f, 0.f);
    PadFrame();
    EXPECT_EQ(onPad.controller->direction, sf::Vector2f(0.f, 0.f)) << "inside the dead zone";
    EXPECT_TRUE(onPad.body->pendingForces.empty());

    first->MoveStick(0.f, 1.f);
    PadFrame();
    ExpectNear(onPad.controller->direction, {0.f, 1.f});
    ASSERT_EQ(onPad.body->pendingForces.size(), 1u);
    ExpectNear(onPad.body->pendingForces.front(), {0.f, 500.f});
    // Facing down may be given as 180 or -180; ScreenRotation maps both to 180.
    EXPECT_NEAR(ScreenRotation(onPad.object->getRotation()), 180.f, kDegreeTolerance) << "faces down";
    EXPECT_TRUE(onKeys.body->pendingForces.empty()) << "player 2 plays on keys";

    first->MoveStick(0.f, 0.f);
    // Pad 2 is connected but has no player, so its stick must move neither player 1 nor the one on
    // keys.
    second->MoveStick(-1.f, 0.f);
    PadFrame();
    EXPECT_EQ(onPad.controller->direction, sf::Vector2f(0.f, 0.f)) << "let go; pad 2 is nobody's";
    EXPECT_EQ(onKeys.controller->direction, sf::Vector2f(0.f, 0.f));
}

TEST_F(PadPlayerTest, TheDpadMovesLikeKeysAndWinsOverTheStick) {
    // The stick stays hard left through the first two checks, yet no left part may show in the
    // result: Up and Right give (0.7071, -0.7071), and Down alone gives (0, 1).
    first->MoveStick(-1.f, 0.f);
    first->SetButton(PadButton::Up, true);
    first->SetButton(PadButton::Right, true);
    PadFrame();
    ExpectNear(onPad.controller->direction, {kDiagonal, -kDiagonal});
    first->SetButton(PadButton::Up, false);
    first->SetButton(PadButton::Right, false);
    first->SetButton(PadButton::Down, true);
    PadFrame();
    ExpectNear(onPad.controller->direction, {0.f, 1.f});
    first->SetButton(PadButton::Down, false);
    first->SetButton(PadButton::Left, true);
    // Centred before the last check, so that the move to the left can come only from the D-pad.
    first->MoveStick(0.f, 0.f);
    PadFrame();
    ExpectNear(onPad.controller->direction, {-1.f, 0.f});
}

TEST_F(PadPlayerTest, SouthDashesOncePerPressOnlyOnItsOwnPad) {
    first->MoveStick(1.f, 0.f);
    // Gives the player a direction before the press, since a dash at rest adds nothing.
    PadFrame();
    Press(PadButton::South);
    ASSERT_EQ(onPad.body->pendingForces.size(), 2u) << "a dash and the move";
    // The dash comes first because pads are dispatched before the controllers are updated; the
    // second force is the ordinary push of (500, 0).
    ExpectNear(onPad.body->pendingForces.front(), {20000.f, 0.f});
    PadFrame();
    EXPECT_EQ(onPad.body->pendingForces.size(), 1u) << "let go: the move alone";

    second->SetButton(PadButton::South, true);
    PadFrame();
    // The stick on pad 1 is still to the right, so one movement push is expected and a second
    // force would be a dash.
    EXPECT_EQ(onPad.body->pendingForces.size(), 1u) << "pad 2's South is nobody's";
}

TEST_F(PadPlayerTest, EastAndTheRightShoulderEachDeflect) {
    SettingsManager::Instance()->deflect = true;
    const auto deflector = onPad.object->GetComponent<Deflector>();
    for (const PadButton button : {PadButton::East, PadButton::RightShoulder}) {
        SCOPED_TRACE(static_cast<int>(button));
        // Shuts the window East opened; without this the right shoulder would pass even if it did
        // nothing.
        deflector->Clear();
        ASSERT_FALSE(deflector->WindowOpen());
        Press(button);
        EXPECT_TRUE(deflector->WindowOpen());
    }
    EXPECT_FALSE(onKeys.object->GetComponent<Deflector>()->WindowOpen());
}

TEST_F(PadPlayerTest, StartPausesAndResumesAndBackGoesToTheMenu) {
    second->SetButton(PadButton::Start, true);
    PadFrame();
    second->SetButton(PadButton::Start, false);
    EXPECT_FALSE(states->playState->paused) << "pad 2's Start is nobody's";
    second->SetButton(PadButton::Back, true);
    PadFrame();
    second->SetButton(PadButton::Back, false);
    EXPECT_EQ(states->GetCurrentStateName(), "PlayState") << "pad 2's Back is nobody's";

    Press(PadButton::Start);
    EXPECT_TRUE(states->playState->paused);
    // Tilted so that standing still is not the reason for the lack of a dash.
    first->MoveStick(1.f, 0.f);
    Press(PadButton::South);
    EXPECT_TRUE(onPad.body->pendingForces.empty()) << "no dash while paused";
    Press(PadButton::Start);
    EXPECT_FALSE(states->playState->paused);

    Press(PadButton::Back);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    // Back has already left play, so Start no longer goes to the pause handling and the screen
    // stays the menu.
    Press(PadButton::Start);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState") << "in the menu the screen reads the pad";
}

TEST_F(PadPlayerTest, OnAPadThePlayersOwnKeysDoNothingButPlayerOnesFixedKeysStillWork) {
    keyboard.Hold(Key::D);
    // Two frames, because keys move a player only from the first Held event on, which comes a
    // frame after the press.
    PadFrame();
    PadFrame();
    EXPECT_EQ(onPad.controller->direction, sf::Vector2f(0.f, 0.f));
    keyboard.Hold(Key::W);
    PadFrame();
    keyboard.Hold(Key::E);
    PadFrame();
    // Forces are cleared at the start of each PadFrame, so this looks at the frame in which E went
    // down while W was held.
    EXPECT_TRUE(onPad.body->pendingForces.empty()) << "neither moved nor dashed by keys";
    keyboard.Release(Key::D);
    keyboard.Release(Key::W);
    keyboard.Release(Key::E);
    // Player 2's keys still steer it, which shows that keys are ignored per player according to
    // its device and not switched off for everyone.
    keyboard.Hold(Key::Up);
    PadFrame();
    PadFrame();
    ExpectNear(onKeys.controller->direction, {0.f, -1.f});
    // The pause key belongs to the screens and not to player 1's movement, so it works even with
    // that player on a pad.
    keyboard.Hold(Key::P);
    PadFrame();
    EXPECT_TRUE(states->playState->paused) << "player 1's pause key";
}
