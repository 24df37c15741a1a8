/*
 * Takes the game state manager through its screens and checks what each switch does to the world,
 * the GUI, the window and the pads. SmallWorld fills the shared object manager, and its Scramble
 * displaces everything, so that a screen that resets the level can be told from one that leaves it
 * alone. Tests therefore build the world, start up, enter play and scramble after that, as
 * entering play would undo an earlier scramble. FixedKeysTest adds a window and a scripted
 * keyboard, and the pads test steps the pads and the manager by hand, one frame at a time.
 */
#include "states/GameStateManager.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gui/GuiManager.h"
#include "gui/Notice.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/RigidBodyComponent.h"
#include "states/Hud.h"
#include "states/PauseOverlay.h"
#include "states/ScreenNames.h"
#include "support/CapturedLog.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "support/VirtualPad.h"
#include "world/GameObjectFactory.h"

namespace {

using ObjectPointer = std::shared_ptr<GameObject>;

const sf::Vector2f kPlayArea(1920.f, 1080.f);
const sf::Vector2f kPlayerStart(400.f, 500.f);
// Not zero on either axis, so a reset of just one coordinate would be noticed. The player moves
// from 400, 500 to 437, 489.
const sf::Vector2f kScrambleShift(37.f, -11.f);
// Where a scrambled player stands as long as nothing puts it back.
const sf::Vector2f kScrambledPlayer = kPlayerStart + kScrambleShift;

// A widget that does nothing, to see the GUI emptied.
class StillWidget : public Widget {
public:
    void handleEvent(const sf::Event&) override {}
    void draw(sf::RenderTarget&) const override {}
};

// One of every kind of level object, two pooled bullets and a menu picture,
// built the way start-up builds them.
struct SmallWorld {
    // The factory puts what it makes into the shared object manager, from which the loop below
    // reads it back. The world must be built before a screen is entered if that entry is to act on
    // these objects, and the manager should hold no other player, since the first one found is
    // taken as this world's.
    SmallWorld() {
        GameObjectFactory factory;
        factory.CreateLayer(ObjectTag::Background | ObjectTag::Level, {}, 0);
        factory.CreatePlayer(kPlayerStart, {64.f, 64.f}, 0, 500.f, 1, std::make_shared<sf::Sprite>());
        factory.CreateSpawner({400.f, 100.f}, {0.f, 1.f}, 90.f);
        factory.CreateBlocker({0.f, 0.f}, {1920.f, 32.f});
        for (int i = 0; i < 2; ++i) {
            factory.CreateBullet({16.f, 16.f}, kPlayArea, std::make_shared<sf::Sprite>());
        }
        menuPicture = std::make_shared<GameObject>("Menu", ObjectTag::Menu);
        objects->Add(menuPicture);
        // Bullets carry the level tag too, so they are split off inside that test. The split
        // matters because entering play treats them in opposite ways: level objects are switched
        // on and bullets off. The menu picture lands in neither list.
        for (const auto& object : objects->gameObjects) {
            if (object->tags & ObjectTag::Level) {
                (object->tags & ObjectTag::Bullet ? bullets : level).push_back(object);
            }
        }
        player = objects->players.front();
    }

    // Moves everything away from its start, as a while of play does.
    void Scramble() const {
        // Covers the menu picture and the bullets as well. The shift is added to the current
        // position, so scrambling twice without a reset in between moves an object by 74, -22.
        for (const auto& object : objects->gameObjects) {
            object->setPosition(object->getPosition() + kScrambleShift);
            object->setRotation(45.f);
            // Objects without a body are only moved and turned. The force is a persistent one, so
            // a reset that cleared the velocity alone would leave something behind to find.
            if (const auto body = object->GetComponent<RigidBodyComponent>()) {
                body->velocity = {90.f, 30.f};
                body->AddPersistentForce({1000.f, 0.f});
            }
        }
        // Switched on as if fired, to give the screens something to switch off.
        for (const auto& bullet : bullets) {
            bullet->active = true;
        }
    }

    GameObjectManager* objects = GameObjectManager::Instance();
    std::vector<ObjectPointer> level;
    std::vector<ObjectPointer> bullets;
    ObjectPointer menuPicture;
    ObjectPointer player;
};

class GameStateManagerTest : public ::testing::Test {
protected:
    // Where start-up leaves the game: in the menu.
    void StartUp() {
        PrepareMainMenu();
        ASSERT_TRUE(states->Enter(Screen::kMainMenu));
    }

    GameStateManager* states = GameStateManager::Instance();
};

}  // namespace

TEST(GameStateManagerBeforeStartUp, HoldsOneOfEachStateButNoCurrentOne) {
    // Capturing has to begin before the first call of Instance, or the line logged on construction
    // would be missed. For the same reason no earlier code in the process may have asked for the
    // manager.
    const CapturedLog log;
    GameStateManager* states = GameStateManager::Instance();

    // Asking for the name must work while there is no current state, hence the null check beside
    // it.
    EXPECT_EQ(states->GetCurrentStateName(), "");
    EXPECT_EQ(states->currentState, nullptr);
    EXPECT_NE(states->playState, nullptr);
    EXPECT_NE(states->mainMenuState, nullptr);
    EXPECT_NE(states->deathState, nullptr);
    EXPECT_NE(states->pauseState, nullptr);
    EXPECT_NE(states->creditsState, nullptr);
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][GameStateManager]Constructed"), 1);
    EXPECT_EQ(GameStateManager::Instance(), states);
}

TEST_F(GameStateManagerTest, CurrentStateIsNamedByItsClass) {
    StartUp();
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");

    // The menu comes last because the test starts there: switching to the current state does
    // nothing, so as the first entry it would prove nothing.
    for (const char* name : {"PlayState", "DeathState", "PauseState", "CreditsState", "MainMenuState"}) {
        states->SwitchState(name);
        EXPECT_EQ(states->GetCurrentStateName(), name);
    }
}

TEST_F(GameStateManagerTest, NameThatIsNoStateChangesNothing) {
    const SmallWorld world;
    StartUp();
    states->SwitchState("PlayState");
    // Leaves marks that entering play again would wipe out: a displaced player and a bullet in
    // flight.
    world.Scramble();
    const auto statePlaying = states->currentState;

    // Near misses: names without their State ending, in the wrong case or with a trailing space.
    // The lookup has to be exact, and a failed one must keep both the current state and the world.
    for (const char* name : {"Credits", "playstate", "PLAYSTATE", "", "PlayState ", "MainMenu"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        states->SwitchState(name);

        EXPECT_EQ(states->currentState, statePlaying);
        EXPECT_EQ(world.player->getPosition(), kScrambledPlayer);
        EXPECT_TRUE(world.bullets.front()->active);
    }
}

TEST_F(GameStateManagerTest, SwitchingToTheCurrentStateDoesNotEnterItAgain) {
    const SmallWorld world;
    StartUp();
    states->SwitchState("PlayState");
    world.Scramble();

    states->SwitchState("PlayState");
    EXPECT_EQ(world.player->getPosition(), kScrambledPlayer) << "play was reset";
    EXPECT_TRUE(world.bullets.front()->active);

    states->SwitchState("MainMenuState");
    // Entering the menu switches the player off. Switching it on by hand leaves a mark that only a
    // second entry would remove.
    world.player->active = true;
    states->SwitchState("MainMenuState");
    EXPECT_TRUE(world.player->active) << "the menu was entered again";
}

TEST_F(GameStateManagerTest, EnteringTheMenuLeavesOnlyTheMenuObjectsActive) {
    const SmallWorld world;
    StartUp();
    states->SwitchState("PlayState");
    // Also puts the bullets in flight, so the menu has more than the level's own objects to switch
    // off.
    world.Scramble();

    states->SwitchState("MainMenuState");

    EXPECT_TRUE(world.menuPicture->active);
    for (const auto& object : world.objects->gameObjects) {
        if (object != world.menuPicture) {
            SCOPED_TRACE(object->name);
            EXPECT_FALSE(object->active);
        }
    }
}

TEST_F(GameStateManagerTest, EnteringPlayAgainResetsTheLevelAndSwitchesOffBulletsInFlight) {
    const SmallWorld world;
    StartUp();
    states->SwitchState("PlayState");
    world.Scramble();
    states->SwitchState("MainMenuState");
    // The menu has just switched the bullets off, so they are scrambled once more to be in flight
    // when play begins. It also means that undoing a single shift would not be enough: objects
    // have to return to their stored start.
    world.Scramble();

    states->SwitchState("PlayState");

    for (const auto& object : world.level) {
        SCOPED_TRACE(object->name);
        EXPECT_TRUE(object->active);
        EXPECT_EQ(object->getPosition(), object->startPosition);
        EXPECT_EQ(object->getRotation(), 0.f);
        // Not every level object has a body. Where there is one, a force left in its list would go
        // on pushing the object in the new round.
        if (const auto body = object->GetComponent<RigidBodyComponent>()) {
            EXPECT_EQ(body->velocity, sf::Vector2f(0.f, 0.f));
            EXPECT_TRUE(body->forces.empty());
        }
    }
    for (const auto& bullet : world.bullets) {
        EXPECT_FALSE(bullet->active);
    }
    EXPECT_FALSE(world.menuPicture->active);
}

TEST_F(GameStateManagerTest, EnteringPlayTakesAwayEveryWidgetAndShowsOnlyTheHudAndThePauseOverlay) {
    // A reference to the manager's own pointer, so the assignment replaces the GUI that the
    // screens use, and the later reads follow the pointer if it is replaced again.
    auto& gui = GuiManager::Instance()->gui;
    gui = std::make_shared<Gui>();
    gui->add(std::make_shared<StillWidget>(), "Play");
    gui->add(std::make_shared<StillWidget>(), "Quit");
    StartUp();

    states->SwitchState("PlayState");

    const auto& widgets = gui->getWidgets();
    // Fatal on a wrong count, because both widgets are then taken by index: first the HUD, then
    // the overlay.
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Hud>(widgets[0].second));
    EXPECT_TRUE(std::dynamic_pointer_cast<PauseOverlay>(widgets[1].second));
}

TEST_F(GameStateManagerTest, StatesThatNothingEntersLeaveTheWorldAsItIs) {
    const SmallWorld world;
    StartUp();
    states->SwitchState("PlayState");
    world.Scramble();

    // The second state is entered straight from the first, with no new scramble, so a reset by
    // either would show in the player's position.
    for (const char* name : {"DeathState", "PauseState"}) {
        SCOPED_TRACE(name);
        states->SwitchState(name);
        EXPECT_TRUE(world.player->active);
        EXPECT_TRUE(world.bullets.front()->active);
        EXPECT_FALSE(world.menuPicture->active);
        EXPECT_EQ(world.player->getPosition(), kScrambledPlayer);
    }
}

TEST_F(GameStateManagerTest, PlayIsPausedOnlyWhilePlayIsTheScreenShown) {
    StartUp();
    states->SwitchState("PlayState");
    EXPECT_FALSE(states->PlayPaused());

    // The pause is kept in the play state, while PlayPaused also depends on the screen shown. It
    // has to be false elsewhere whether or not leaving play clears the pause.
    states->playState->TogglePause();
    EXPECT_TRUE(states->PlayPaused());

    // Space leaves a paused round for the menu, which must run on.
    for (const char* name : {"MainMenuState", "OptionsState", "CreditsState"}) {
        states->SwitchState(name);
        EXPECT_FALSE(states->PlayPaused()) << name;
    }
}

namespace {

using Key = sf::Keyboard::Key;

// The fixed keys as start-up leaves them: watched with player 1's keys and
// answered by the screens, with a window for Escape to close, and tapped on a
// scripted keyboard one input update at a time.
class FixedKeysTest : public GameStateManagerTest {
protected:
    // The order matters: the display comes before the window, and the keys are bound before
    // InitComponents, which puts the player's keys under watch. The screens answer the fixed keys
    // last, once there is a current screen. If an assertion fails in here, the test body doesn't
    // run.
    void SetUp() override {
        UsePrivateDisplay();
        loop = std::make_unique<TestGame>();
        loop->OpenWindow();
        BindShippedKeys();
        GameObjectFactory().CreatePlayer(kPlayerStart, {64.f, 64.f}, 0, 500.f, 1, std::make_shared<sf::Sprite>());
        playerOne = GameObjectManager::Instance()->players.front();
        ASSERT_TRUE(playerOne->InitComponents());
        StartUp();
        states->AnswerFixedKeys();
    }

    // Held by pointer so that it can be made in SetUp, after the private display, and not together
    // with the fixture.
    std::unique_ptr<TestGame> loop;
    ScriptedKeyboard keyboard;
    ObjectPointer playerOne;
};

}  // namespace

TEST_F(FixedKeysTest, EscapeQuitsFromTheMenuAndFromPlayAndGoesBackOneScreenFromTheOthers) {
    // Quitting closes the window without changing the screen, so the first two rows name the same
    // screen twice. The key test goes back to the options, not to the menu.
    const struct {
        const char* screen;
        const char* after;
        bool quits;
    } cases[] = {
        {Screen::kMainMenu, Screen::kMainMenu, true},
        {Screen::kPlay, Screen::kPlay, true},
        {Screen::kCredits, Screen::kMainMenu, false},
        {Screen::kKeyTest, Screen::kOptions, false},
        // The options screen's own Escape cancels a new key or goes back.
        {Screen::kOptions, Screen::kOptions, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // An earlier row may have closed the window, and the check below needs it open before the
        // key is tapped.
        loop->OpenWindow();
        ASSERT_TRUE(states->Enter(c.screen));

        keyboard.Tap(Key::Escape);

        EXPECT_EQ(loop->game.window.isOpen(), !c.quits);
        EXPECT_EQ(states->GetCurrentStateName(), c.after);
    }
}

TEST_F(FixedKeysTest, SpaceSwitchesBetweenMenuAndPlayAndDoesNothingOnTheOtherScreens) {
    const struct {
        const char* screen;
        const char* after;
    } cases[] = {
        {Screen::kMainMenu, Screen::kPlay},
        {Screen::kPlay, Screen::kMainMenu},
        {Screen::kCredits, Screen::kCredits},
        {Screen::kOptions, Screen::kOptions},
        {Screen::kKeyTest, Screen::kKeyTest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each row enters its own start screen, so the screen that the previous tap led to doesn't
        // matter.
        ASSERT_TRUE(states->Enter(c.screen));

        keyboard.Tap(Key::Space);

        EXPECT_EQ(states->GetCurrentStateName(), c.after);
        EXPECT_TRUE(loop->game.window.isOpen());
    }
}

TEST_F(FixedKeysTest, TheSettingsPauseKeyPausesAndResumesPlayAndDoesNothingInTheMenu) {
    // The rows swap the two keys. The second one thus also shows that P is no longer heard once
    // the settings name F2.
    const struct {
        const char* what;
        Key pauseKey;
        Key otherKey;
    } cases[] = {{"P unless the settings name another", Key::P, Key::F2},
                 {"the key the pause setting names", Key::F2, Key::P}};
    // A reference to the live flag, so each check below reads what the latest tap made of it.
    const bool& paused = states->playState->paused;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken down and started again with the settings' pause key, as a rebuilt level is.
        SettingsManager::Instance()->pauseKey = c.pauseKey;
        // Drops the old watches. The setting must be changed before InitComponents runs, since
        // that is when the keys are watched anew.
        InputManager::Instance()->Clear();
        ASSERT_TRUE(playerOne->InitComponents());
        ASSERT_TRUE(states->Enter(Screen::kMainMenu));

        keyboard.Tap(c.pauseKey);
        EXPECT_FALSE(paused) << "nothing to pause in the menu";
        ASSERT_TRUE(states->Enter(Screen::kPlay));
        keyboard.Tap(c.otherKey);
        EXPECT_FALSE(paused);
        keyboard.Tap(c.pauseKey);
        EXPECT_TRUE(paused);
        keyboard.Tap(c.pauseKey);
        EXPECT_FALSE(paused);
        EXPECT_EQ(states->GetCurrentStateName(), Screen::kPlay);
    }
}

TEST_F(GameStateManagerTest, PlayRunsOnlyInPlayNeitherPausedWaitingForAPadNorHeldByAMatch) {
    StartUp();
    SettingsManager* settings = SettingsManager::Instance();
    // Each row after the first differs from it in one column, so a wrong answer points at a single
    // condition.
    const struct {
        const char* what;
        const char* screen;
        unsigned int roundsToWin;
        bool paused;
        bool padWait;
        bool runs;
    } cases[] = {
        {"a round in play", Screen::kPlay, 1, false, false, true},
        {"the menu", Screen::kMainMenu, 1, false, false, false},
        {"the options", Screen::kOptions, 1, false, false, false},
        {"paused", Screen::kPlay, 1, true, false, false},
        {"waiting for a pad", Screen::kPlay, 1, false, true, false},
        {"a match's countdown", Screen::kPlay, 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the screen is entered, so that play begins with the row's match length.
        settings->roundsToWin = c.roundsToWin;
        ASSERT_TRUE(states->Enter(c.screen));
        states->playState->paused = c.paused;
        if (c.padWait) {
            // Holding any value is what marks the wait; the zeros play no part in the check.
            states->playState->padWait = PlayState::PadWait{0, 0};
        }

        EXPECT_EQ(states->PlayRuns(), c.runs);
        // Must be set before the next line may call it, so a missing hook ends the test here.
        ASSERT_TRUE(PlayerController::playRuns);
        EXPECT_EQ(PlayerController::playRuns(), c.runs) << "the players hear what the screens say";
        // The play state outlives the row, so a pause or a pad wait left set would spoil the rows
        // after it.
        states->playState->paused = false;
        states->playState->padWait.reset();
    }
}

namespace {

TEST(GameStateManagerPads, APadPluggedInGoesToTheFirstPlayerOnKeysWithANoticeAndOneComingBackGetsNone) {
    CapturedLog log;
    PrepareMainMenu();
    GameStateManager* states = GameStateManager::Instance();
    ASSERT_TRUE(states->Enter("MainMenuState"));
    SettingsManager* settings = SettingsManager::Instance();
    settings->players = 3;
    // Pads count from 0 here and from 1 in the notices. Player 1 holds the fourth pad, which is
    // not plugged in, and must keep it; players 2 and 3 are on keys and free to get one. The
    // fourth slot lies beyond the three players.
    settings->devices = {PlayerDevice::Pad(3), PlayerDevice(), PlayerDevice(), PlayerDevice()};
    GamePads* pads = GamePads::Instance();
    ASSERT_TRUE(pads->Open());
    // The pads are updated first, because NoticePads acts on what that update found.
    const auto frame = [&] {
        pads->Update();
        states->NoticePads();
    };
    // Without a notice the text comes back empty, so a missing one fails the comparison and no
    // null pointer is followed.
    const auto noticeText = [] {
        const auto notice = std::dynamic_pointer_cast<Notice>(GuiManager::Instance()->gui->getNotice());
        return notice ? notice->Text() : std::string();
    };

    // The virtual pad is plugged in for as long as the object lives; resetting the pointer unplugs
    // it.
    auto first = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(settings->devices[1], PlayerDevice::Pad(0));
    EXPECT_EQ(noticeText(), "Pad 1 is now Player 2's");
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][GameStateManager]Pad 1 is now Player 2's"), 1);
    EXPECT_FALSE(settings->file.modified) << "for this run only";

    auto second = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(settings->devices[2], PlayerDevice::Pad(1));
    EXPECT_EQ(noticeText(), "Pad 2 is now Player 3's");

    first.reset();
    // A frame between unplugging and plugging in lets the absence be seen. The second pad stays
    // in, so the returning one gets index 0 again and with it player 2.
    frame();
    first = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(settings->devices[1], PlayerDevice::Pad(0)) << "back with its player";
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][GameStateManager]Pad 1 is now Player 2's"), 1)
        << "no second notice";
    EXPECT_EQ(settings->devices[0], PlayerDevice::Pad(3)) << "player 1 keeps pad 4, not plugged in";

    // The pads are unplugged before the reader closes, and the shared settings lose their devices
    // so that later tests don't inherit them.
    first.reset();
    second.reset();
    pads->Close();
    settings->devices = {};
}

}  // namespace
