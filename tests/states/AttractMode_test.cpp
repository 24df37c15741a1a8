/*
 * Runs the whole game on its main menu, one frame at a time, and checks when the demo begins, what
 * it shows and what ends it. A test calls Start first, lets game time pass with Wait and sends
 * input through HandleEvent or a scripted keyboard. The helpers then read the outcome from the
 * game's shared managers, which hold nothing of use before Start. Most waits lie just either side
 * of the 30 s mark: after 29.5 s there must be no demo, after 30.1 s there must be one.
 */
#include "states/AttractMode.h"

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gui/Gui.h"
#include "gui/GuiManager.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "support/WindowEvents.h"
#include "world/ArenaList.h"
#include "world/World.h"

// The menu's demo in the whole game, started as at start-up, one fixed frame
// of 1/60 s after another.

namespace {

const int kFramesPerSecond = 60;
// This text and the next are searched for in the game's log, so they must match what the game
// writes, letter for letter.
const char* const kBegins = "The menu's demo begins: four CPU players play behind it";
const char* const kEnds = "The menu's demo ends: the menu is back";
// On the play button, in the field's pixels: the window shows the field one to one.
const int kPlayX = 960;
const int kPlayY = 480;

// The braces fill wheel, delta, x and y in that order: one notch of the vertical wheel with the
// mouse at (10, 10).
sf::Event WheelScroll() {
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = {sf::Mouse::VerticalWheel, 1.f, 10, 10};
    return event;
}

// The names keep the order of the gui's own list, so comparing two results shows a widget added,
// lost or moved.
std::vector<std::string> WidgetNames() {
    std::vector<std::string> names;
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        names.push_back(name);
    }
    return names;
}

// Whether exactly the menu's own objects are active, as the menu keeps them.
bool OnlyMenuObjectsActive() {
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        // Checks both directions: an active object without the Menu tag fails, and so does a menu
        // object that is inactive. The tags are bits, so the masked value is compared with zero to
        // get a bool.
        if (object->active != ((object->tags & ObjectTag::Menu) != 0)) {
            return false;
        }
    }
    return true;
}

sf::Vector2f CentreOf(const GameObject& player) {
    return CircleCollisionComponent::CentreOf(player);
}

class AttractModeTest : public ::testing::Test {
protected:
    // The test framework runs this before the test's body, so the private display is in place
    // before Start builds the game.
    void SetUp() override { UsePrivateDisplay(); }

    // The game on its menu with one player, the shipped arena built for it.
    void Start(std::vector<std::pair<std::string, std::string>> settings = {}) {
        TestGame::Options options;
        options.window = {TestGame::kRoomyWidth, TestGame::kRoomyHeight};
        options.settings = {{"players", "1"}, {"scale", "FALSE"}, {"fixed_step", "TRUE"}};
        // A test's own settings are added after the three defaults. The fixed step among those is
        // what lets Wait count time in frames.
        options.settings.insert(options.settings.end(), settings.begin(), settings.end());
        options.map = "topdowntest01.tmx";
        options.firstState = Screen::kMainMenu;
        // The new game is built before the assignment lets go of an old one. A test that calls
        // Start twice must therefore reset the pointer first, or two games would share the
        // managers for a moment.
        test = std::make_unique<TestGame>(options);
    }

    // Time is counted in frames, so a slow machine does not change the result: 29.5 s is 1770
    // frames and 0.6 s is 36. Rounding matters because a float product can fall just under a whole
    // number, and a plain cast would then lose a frame.
    void Wait(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * kFramesPerSecond));
        for (int frame = 0; frame < frames; ++frame) {
            test->Frame();
        }
    }

    bool Showing() const { return test->game.attract.Showing(); }
    std::string State() const { return GameStateManager::Instance()->GetCurrentStateName(); }
    // A reference to the manager's own list, not a copy. The level is rebuilt when the demo begins
    // and again when it ends, so ask again after either instead of keeping a player from before.
    const std::vector<std::shared_ptr<GameObject>>& Players() const { return GameObjectManager::Instance()->players; }

    std::unique_ptr<TestGame> test;
};

TEST_F(AttractModeTest, ThirtySecondsAloneOnTheMenuShowFourCpuPlayersInPlayBehindIt) {
    Start();
    ASSERT_EQ(Players().size(), 1u);
    Wait(29.5f);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(OnlyMenuObjectsActive());
    EXPECT_EQ(test->Log().find(kBegins), std::string::npos);

    // With the 1770 frames above this makes 1806, or 30.1 s, so the demo has to begin somewhere
    // within these 36 frames.
    Wait(0.6f);
    ASSERT_TRUE(Showing()) << test->Log();
    EXPECT_EQ(State(), Screen::kMainMenu);
    EXPECT_TRUE(GameStateManager::Instance()->ArenaShown());
    EXPECT_NE(test->Log().find(kBegins), std::string::npos);
    ASSERT_EQ(Players().size(), 4u) << "the level is built for four";
    std::vector<sf::Vector2f> starts;
    for (const auto& player : Players()) {
        EXPECT_TRUE(player->active);
        EXPECT_TRUE(player->GetComponent<PlayerController>()->pilot) << "every player is a CPU's";
        // Where each player stands now is the point its movement is measured from below.
        starts.push_back(CentreOf(*player));
    }
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        // Objects tagged both Menu and Level are left out of this check.
        if ((object->tags & ObjectTag::Menu) && !(object->tags & ObjectTag::Level)) {
            EXPECT_FALSE(object->active) << object->name << ": the menu's picture gives way to the arena";
        }
    }
    // A pilot may stand a while where it is safe; each sets off for a new goal within seconds.
    std::vector<float> farthest(Players().size(), 0.f);
    // Samples 24 times, a quarter of a second apart, for 6 s in all. The farthest distance seen is
    // kept because a player may be back near its start when the last sample is taken.
    for (int sample = 0; sample < 24; ++sample) {
        Wait(0.25f);
        for (std::size_t id = 0; id < Players().size(); ++id) {
            const sf::Vector2f moved = CentreOf(*Players()[id]) - starts[id];
            farthest[id] = std::max(farthest[id], std::hypot(moved.x, moved.y));
        }
    }
    for (std::size_t id = 0; id < Players().size(); ++id) {
        EXPECT_GT(farthest[id], 20.f) << "player " << id + 1 << " moves";
    }
}

TEST_F(AttractModeTest, AKeyBringsTheMenuBackAsItWasAndDoesNothingElse) {
    // Player 2 is set to an easy CPU although only one player plays. The demo runs four CPU
    // players, so these settings show whether it leaves the player's choices as they were.
    Start({{"player2.device", "cpu"}, {"player2.cpu", "easy"}});
    const auto widgets = WidgetNames();
    const SettingsManager& settings = *SettingsManager::Instance();
    // The settings object is a reference and changes with the game, while the devices and skills
    // are copied here, before the demo, to compare with afterwards.
    const auto devices = settings.devices;
    const auto skills = settings.cpuSkills;
    Wait(30.1f);
    ASSERT_TRUE(Showing());
    Wait(1.f);

    test->game.HandleEvent(KeyPress(sf::Keyboard::Space));
    EXPECT_FALSE(Showing());
    EXPECT_NE(test->Log().find(kEnds), std::string::npos);
    EXPECT_EQ(State(), Screen::kMainMenu);
    EXPECT_FALSE(GameStateManager::Instance()->ArenaShown());
    EXPECT_EQ(WidgetNames(), widgets);
    EXPECT_EQ(Players().size(), 1u) << "the level is built back for the players set";
    EXPECT_EQ(settings.players, 1u);
    EXPECT_EQ(settings.devices, devices);
    EXPECT_EQ(settings.cpuSkills, skills);
    // Gives a late effect of the key time to show, such as play starting a few frames after the
    // demo has ended.
    Wait(1.f);
    EXPECT_TRUE(OnlyMenuObjectsActive());
    EXPECT_EQ(State(), Screen::kMainMenu) << "Space, which starts play from the menu, only ended the demo";
    // The wait starts again from the key.
    Wait(28.f);
    // 29 s have passed since the key, 1 s above and 28 s here. The next wait brings it to 30.5 s,
    // past the mark.
    EXPECT_FALSE(Showing());
    Wait(1.5f);
    EXPECT_TRUE(Showing());
}

TEST_F(AttractModeTest, AKeyTheKeyboardShowsBeforeItsWindowEventEndsTheDemoAndDoesNothingElse) {
    Start();
    ScriptedKeyboard keyboard;
    // W goes down before the demo begins and stays down, so the demo must react to a key newly
    // pressed and not to one merely held.
    keyboard.Hold(sf::Keyboard::W);
    Wait(30.1f);
    ASSERT_TRUE(Showing()) << "a key held since before the demo does not end it";
    keyboard.Hold(sf::Keyboard::Space);
    // No window event is sent, so this one frame has to notice Space from the keyboard's state
    // alone.
    test->Frame();
    EXPECT_FALSE(Showing());
    // Space is still down for this whole second. The menu must not take the held key as a press of
    // its own.
    Wait(1.f);
    EXPECT_EQ(State(), Screen::kMainMenu) << "Space, which starts play from the menu, only ended the demo";
    keyboard.Release(sf::Keyboard::Space);
    keyboard.Release(sf::Keyboard::W);
}

TEST_F(AttractModeTest, TheDemoPlaysTheArenaTheChooserChoseAndTheMenuKeepsIt) {
    Start({{"map", "ring.tmx"}});
    test->game.folders.userMaps.clear();
    // The arena is built and started before the menu is entered, so the demo's wait begins with
    // The Ring already chosen. The name is asserted before the wait to give the later checks a
    // known starting point.
    ASSERT_TRUE(test->game.BuildChosenLevel()) << test->Log();
    ASSERT_TRUE(World::Instance()->StartLevel());
    ASSERT_TRUE(GameStateManager::Instance()->Enter(Screen::kMainMenu));
    ASSERT_EQ(World::Instance()->levelName, "The Ring");
    Wait(30.1f);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(World::Instance()->levelName, "The Ring") << "the demo is built for four on the chosen arena";
    EXPECT_EQ(Players().size(), 4u);

    test->game.HandleEvent(KeyPress(sf::Keyboard::Right));
    EXPECT_FALSE(Showing());
    EXPECT_EQ(World::Instance()->levelName, "The Ring") << "the key only ended the demo";
    EXPECT_EQ(ArenaList::Instance()->Chosen()->file, "ring.tmx");
    EXPECT_EQ(Players().size(), 1u);
}

TEST_F(AttractModeTest, AClickEndsTheDemoAndTheButtonUnderItIsNotPressed) {
    Start();
    // Off the demo the same click starts play, so the spot is on the play button.
    test->game.HandleEvent(MouseButton(sf::Event::MouseButtonPressed, kPlayX, kPlayY));
    test->game.HandleEvent(MouseButton(sf::Event::MouseButtonReleased, kPlayX, kPlayY));
    ASSERT_EQ(State(), Screen::kPlay);
    // Going back to the menu also starts the wait afresh, so the 30.1 s below are counted from
    // here.
    ASSERT_TRUE(test->game.gameStateManager->SwitchState(Screen::kMainMenu));

    Wait(30.1f);
    ASSERT_TRUE(Showing());
    // The press already ends the demo, so the release reaches a menu that is back on screen with
    // the play button under the mouse. That half click must not count as a press of the button.
    test->game.HandleEvent(MouseButton(sf::Event::MouseButtonPressed, kPlayX, kPlayY));
    test->game.HandleEvent(MouseButton(sf::Event::MouseButtonReleased, kPlayX, kPlayY));
    EXPECT_FALSE(Showing());
    Wait(0.5f);
    EXPECT_EQ(State(), Screen::kMainMenu);
    // The next click is the menu's again.
    test->game.HandleEvent(MouseButton(sf::Event::MouseButtonPressed, kPlayX, kPlayY));
    test->game.HandleEvent(MouseButton(sf::Event::MouseButtonReleased, kPlayX, kPlayY));
    EXPECT_EQ(State(), Screen::kPlay);
}

TEST_F(AttractModeTest, AnyInputOnTheMenuPutsTheDemoOff) {
    struct Case {
        const char* what;
        sf::Event event;
    };
    Start();
    for (const Case& c : {Case{"a mouse move", MouseMove(5, 5)}, Case{"an unbound key", KeyPress(sf::Keyboard::F5)},
                          Case{"the wheel", WheelScroll()}}) {
        SCOPED_TRACE(c.what);
        // Without the input the demo would begin 30 s in. With it, the check after the second wait
        // comes 40 s in but only 20 s after the input, and the last wait makes that 30.1 s.
        Wait(20.f);
        test->game.HandleEvent(c.event);
        Wait(20.f);
        EXPECT_FALSE(Showing());
        Wait(10.1f);
        EXPECT_TRUE(Showing());
        // Ends the demo, so that the next case starts on the menu with a full wait ahead.
        test->game.HandleEvent(KeyPress(sf::Keyboard::F5));
        ASSERT_FALSE(Showing());
    }
}

TEST_F(AttractModeTest, AKeyAClickOrAPadButtonEndsTheDemoAndMovingTheMouseOrLettingGoDoesNot) {
    struct Case {
        const char* what;
        sf::Event event;
        bool ends;
    };
    sf::Event padButton{};
    padButton.type = sf::Event::JoystickButtonPressed;
    // Joystick 0, button 0.
    padButton.joystickButton = {0, 0};
    // Built as a press and then turned into a release, since both kinds of event carry the same
    // key data.
    sf::Event keyUp = KeyPress(sf::Keyboard::F5);
    keyUp.type = sf::Event::KeyReleased;
    // A key let go goes no further either, though it does not end the demo.
    Start();
    for (const Case& c : {Case{"a mouse move", MouseMove(6, 6), false}, Case{"the wheel", WheelScroll(), false},
                          Case{"a key let go", keyUp, false}, Case{"a key", KeyPress(sf::Keyboard::F5), true},
                          Case{"a click beside the buttons", MouseButton(sf::Event::MouseButtonPressed, 5, 5), true},
                          Case{"a pad's button", padButton, true}}) {
        SCOPED_TRACE(c.what);
        Wait(30.1f);
        ASSERT_TRUE(Showing());
        const bool keyLetGo = c.event.type == sf::Event::KeyReleased;
        // Calls the demo's own handler directly because its return value is being tested: true
        // means the event is used up and the menu must not see it.
        EXPECT_EQ(test->game.attract.OnEvent(c.event), c.ends || keyLetGo) << "whether the event goes no further";
        EXPECT_EQ(Showing(), !c.ends);
        // Cases that leave the demo running are ended with a key here, so each case begins from
        // the menu.
        if (Showing()) {
            test->game.HandleEvent(KeyPress(sf::Keyboard::F5));
        }
        ASSERT_FALSE(Showing());
        // Lets go of the button that the click case pressed. It is sent in the other cases too.
        test->game.HandleEvent(MouseButton(sf::Event::MouseButtonReleased, 5, 5));
    }
}

TEST_F(AttractModeTest, NoDemoOnAnotherScreenNorWithTheWaitSetToZero) {
    Start();
    ASSERT_TRUE(test->game.gameStateManager->SwitchState(Screen::kOptions));
    // Well past the 30 s that would bring the demo on the main menu.
    Wait(40.f);
    EXPECT_FALSE(Showing());
    ASSERT_TRUE(test->game.gameStateManager->SwitchState(Screen::kMainMenu));
    Wait(29.5f);
    EXPECT_FALSE(Showing()) << "the wait starts on coming back to the menu";
    Wait(0.6f);
    EXPECT_TRUE(Showing());

    // The first game has to be gone before Start builds the second.
    test.reset();
    Start({{"attract_after", "0"}});
    // More than three times the usual wait: zero must turn the demo off, not make it begin at
    // once.
    Wait(100.f);
    EXPECT_FALSE(Showing());
}

TEST_F(AttractModeTest, ADemoRoundDownToItsLastPlayerStartsOverAndOneOfTwoLeftPlaysOn) {
    Start();
    Wait(30.1f);
    ASSERT_TRUE(Showing());
    ASSERT_EQ(Players().size(), 4u);
    // Players 1 and 4 go out, which leaves two. A frame later they must still be out, because the
    // round goes on.
    Players()[0]->active = false;
    Players()[3]->active = false;
    test->Frame();
    EXPECT_FALSE(Players()[0]->active);
    EXPECT_FALSE(Players()[3]->active);
    // Now only player 3 is left. The next frame must start the round over, with all four active
    // again.
    Players()[1]->active = false;
    test->Frame();
    for (const auto& player : Players()) {
        EXPECT_TRUE(player->active) << player->name;
    }
}

}  // namespace
