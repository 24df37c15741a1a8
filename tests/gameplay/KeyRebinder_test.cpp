/*
 * Checks how a KeyRebinder changes one key binding at a time. Select names a player and an action
 * and starts the wait; Press then binds the key, refuses it and goes on waiting, or cancels. An
 * accepted key has to reach both the shared SettingsManager and the controller of that player if
 * it is in the level, so the tests read both sides. A refusal or a cancel must leave both as they
 * were and the settings file unmodified.
 */
#include "gameplay/KeyRebinder.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "states/GameStateManager.h"
#include "support/CapturedLog.h"
#include "support/ScriptedKeyboard.h"
#include "world/GameObjectFactory.h"

namespace {

using Key = sf::Keyboard::Key;
using Outcome = KeyRebinder::Outcome;

// Ids count from 0, while settings names and messages count from 1: id 0 is "player1".
const int kPlayerOne = 0;

// Player 1 in the level, its keys bound the shipped way and registered as at start-up.
class KeyRebinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped keys are bound before the player is created and initialised, so that its
        // controller starts out with them, such as D for right.
        BindShippedKeys();
        GameObjectFactory factory;
        factory.CreatePlayer({300.f, 300.f}, {64.f, 64.f}, kPlayerOne, 500.f, 1, std::make_shared<sf::Sprite>());
        player = GameObjectManager::Instance()->players.back();
        controller = player->GetComponent<PlayerController>();
        ASSERT_TRUE(player->InitComponents());
    }

    // Takes the settings name, such as "player1", not an id. The parameter hides the fixture's
    // member of the same name.
    Key Bound(const char* player, const char* action) const { return settings->GetKeybind(player, action); }

    CapturedLog log;
    ScriptedKeyboard keyboard;
    SettingsManager* settings = SettingsManager::Instance();
    std::shared_ptr<GameObject> player;
    std::shared_ptr<PlayerController> controller;
    KeyRebinder rebinder;
};

struct RefusedKey {
    const char* what;
    Key key;
    Outcome outcome;
    std::string message;
};

TEST_F(KeyRebinderTest, AKeyInUseOrKeptForTheGameIsRefusedAndTheOldBindingKept) {
    // Moves the pause key to P, a key that no player's action in the shipped set uses, so its
    // refusal can be due to pausing alone.
    settings->pauseKey = Key::P;
    const std::vector<RefusedKey> cases = {
        {"another player's key", Key::Left, Outcome::Taken, "Left is already player 2's left; press another"},
        {"the same player's other action", Key::A, Outcome::Taken, "A is already player 1's left; press another"},
        {"the switch key", Key::Space, Outcome::Reserved,
         "Space is kept for switching between menu and play; press another"},
        {"the pause key", Key::P, Outcome::Reserved, "P is kept for pausing; press another"},
        {"a key without a name", Key::Unknown, Outcome::Reserved,
         "That key cannot be used; press another"},
    };
    // Selected once for all five keys: a refusal keeps the wait going, so the next Press needs no
    // new Select.
    rebinder.Select(kPlayerOne, "right");
    for (const auto& refused : cases) {
        const auto result = rebinder.Press(refused.key);

        EXPECT_EQ(result.outcome, refused.outcome) << refused.what;
        EXPECT_EQ(result.message, refused.message) << refused.what;
        EXPECT_TRUE(rebinder.Waiting()) << refused.what << ": still waiting for a usable key";
        EXPECT_EQ(Bound("player1", "right"), Key::D) << refused.what;
        EXPECT_EQ(controller->keys.at("right"), Key::D) << refused.what;
    }
    EXPECT_FALSE(settings->file.modified);
}

struct TakenKey {
    Key key;
    std::string message;
};

TEST_F(KeyRebinderTest, AKeyOfAnyOtherCellOfAnyPlayerIsRefused) {
    // Player 2's right is waiting; each key below belongs to another cell.
    const std::vector<TakenKey> cases = {
        {Key::W, "W is already player 1's up; press another"},
        {Key::D, "D is already player 1's right; press another"},
        {Key::Left, "Left is already player 2's left; press another"},
        {Key::L, "L is already player 3's right; press another"},
        {Key::Numpad9, "Numpad9 is already player 4's dash; press another"},
    };
    // Id 1 is player 2. The keys tried cover all four players, including player 2's own left, so
    // the search for a clash must skip the waiting cell and nothing more.
    rebinder.Select(1, "right");
    for (const auto& taken : cases) {
        const auto result = rebinder.Press(taken.key);

        EXPECT_EQ(result.outcome, Outcome::Taken) << taken.message;
        EXPECT_EQ(result.message, taken.message);
        EXPECT_EQ(Bound("player2", "right"), Key::Right) << taken.message;
    }
    EXPECT_FALSE(settings->file.modified);
}

TEST_F(KeyRebinderTest, TheKeyTheWaitingCellAlreadyHasIsAcceptedAgain) {
    rebinder.Select(kPlayerOne, "right");

    // D is in use, but by the very cell that is waiting, so it must not be refused as taken. The
    // wait ends as with a new key.
    const auto result = rebinder.Press(Key::D);

    EXPECT_EQ(result.outcome, Outcome::Bound);
    EXPECT_EQ(result.message, "Player 1 right is now D");
    EXPECT_FALSE(rebinder.Waiting());
    EXPECT_EQ(Bound("player1", "right"), Key::D);
}

TEST_F(KeyRebinderTest, EscapeWhileWaitingCancelsAndKeepsTheOldKey) {
    rebinder.Select(kPlayerOne, "right");

    const auto result = rebinder.Press(Key::Escape);

    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_FALSE(rebinder.Waiting());
    EXPECT_EQ(Bound("player1", "right"), Key::D);
    EXPECT_FALSE(settings->file.modified);
    // H is a free key that would bind if the wait were still on, so NotWaiting shows that the
    // cancel really ended it.
    EXPECT_EQ(rebinder.Press(Key::H).outcome, Outcome::NotWaiting) << "a key after the cancel binds nothing";
    EXPECT_EQ(Bound("player1", "right"), Key::D);
}

TEST_F(KeyRebinderTest, AFreeKeyIsTakenAtOnceByTheSettingsAndThePlayersController) {
    rebinder.Select(kPlayerOne, "right");

    const auto result = rebinder.Press(Key::H);

    EXPECT_EQ(result.outcome, Outcome::Bound);
    EXPECT_EQ(result.message, "Player 1 right is now H");
    EXPECT_FALSE(rebinder.Waiting());
    EXPECT_EQ(Bound("player1", "right"), Key::H);
    // The file entry is stored under player and action joined by a dot, with the key's name as
    // text rather than its code.
    EXPECT_EQ(settings->file.entries.at("player1.right"), "H");
    EXPECT_TRUE(settings->file.modified);
    EXPECT_EQ(controller->keys.at("right"), Key::H);

    // Held in play, the new key moves player 1 to the right.
    GameStateManager::Instance()->SwitchState("PlayState");
    // H is held through two updates, and the direction must still be exactly (1, 0): the repeat
    // may not add up to 2, and the old key D is not needed.
    keyboard.Hold(Key::H);
    InputManager::Instance()->Update();
    InputManager::Instance()->Update();
    EXPECT_EQ(controller->direction, sf::Vector2f(1.f, 0.f));
}

TEST_F(KeyRebinderTest, ABindingForAPlayerNotInTheLevelIsKeptInTheSettingsOnly) {
    // Id 3 is player 4, but the fixture created player 1 alone, so there is no controller to
    // update. The binding must still succeed and be stored for when that player exists.
    rebinder.Select(3, "dash");

    EXPECT_EQ(rebinder.Press(Key::Numpad0).outcome, Outcome::Bound);

    EXPECT_EQ(Bound("player4", "dash"), Key::Numpad0);
    EXPECT_EQ(settings->file.entries.at("player4.dash"), "Numpad0");
    EXPECT_EQ(controller->keys.at("dash"), Key::E) << "player 1 keeps its own";
}

// All four players in the level, each registered as at start-up.
class KeyRebinderFourPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindShippedKeys();
        GameObjectFactory factory;
        for (int id = 0; id < kPlayers; ++id) {
            factory.CreatePlayer({300.f + 100.f * id, 300.f}, {64.f, 64.f}, id, 500.f, 1,
                                 std::make_shared<sf::Sprite>());
        }
        for (const auto& player : GameObjectManager::Instance()->players) {
            ASSERT_TRUE(player->InitComponents());
            // Collected in the order of the players list, which the loop above filled by rising
            // id, so the index into controllers is also the player's id.
            controllers.push_back(player->GetComponent<PlayerController>());
        }
    }

    static constexpr int kPlayers = 4;
    CapturedLog log;
    ScriptedKeyboard keyboard;
    std::vector<std::shared_ptr<PlayerController>> controllers;
    KeyRebinder rebinder;
};

TEST_F(KeyRebinderFourPlayersTest, EachPlayersNewKeyReachesThatPlayersControllerAndNoOther) {
    const Key shippedUp[kPlayers] = {Key::W, Key::Up, Key::I, Key::Numpad8};
    const Key newUp[kPlayers] = {Key::F1, Key::F2, Key::F3, Key::F4};
    for (int id = 0; id < kPlayers; ++id) {
        rebinder.Select(id, "up");
        ASSERT_EQ(rebinder.Press(newUp[id]).outcome, Outcome::Bound) << "player " << id + 1;

        for (int other = 0; other < kPlayers; ++other) {
            const Key expected = other <= id ? newUp[other] : shippedUp[other];
            EXPECT_EQ(controllers[static_cast<std::size_t>(other)]->keys.at("up"), expected)
                << "player " << other + 1 << " after player " << id + 1 << "'s change";
        }
    }
}

}  // namespace
