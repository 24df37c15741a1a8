/*
 * Opens the main menu in a small game world and drives it with mouse events and a virtual pad,
 * checking what it shows and where each button leads. The fixture fills the shared managers with
 * textures and objects before it enters the menu, and the tests then read the widgets and objects
 * back from those same managers. Buttons are known by their order: play, quit, credits, options. A
 * second fixture adds the pad and steps frames by hand, because the menu learns of pad input once
 * a frame.
 */
#include "states/MainMenuState.h"

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "gui/TextButton.h"
#include "gui/TextWrap.h"
#include "input/GamePads.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/ControlsPanel.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"
#include "support/VirtualPad.h"
#include "support/WindowEvents.h"

namespace {

// Every button has its own colour for each of its two pictures, so one pixel tells which button
// was drawn and whether it was highlighted. Black is kept for the canvas around the buttons.
const sf::Color kPlay(40, 160, 40);
const sf::Color kPlayHover(120, 250, 120);
const sf::Color kQuit(160, 40, 40);
const sf::Color kQuitHover(250, 120, 120);
const sf::Color kCredits(40, 40, 160);
const sf::Color kCreditsHover(120, 120, 250);
const sf::Color kOptions(160, 160, 40);
const sf::Color kOptionsHover(250, 250, 120);
const sf::Color kBackdrop(0, 0, 0);

// A started game's world in miniature: the menu picture, the Jukebox, an
// object in both states, a level object and a bullet; the button textures in
// their own colours and a real window for the quit button to close.
class MainMenuTest : public ::testing::Test {
protected:
    // The display is set up before the window opens on it, and the textures and objects are in
    // place before the menu is entered.
    void SetUp() override {
        UsePrivateDisplay();
        loop = std::make_unique<TestGame>();
        loop->OpenWindow(TestGame::kRoomyWidth, TestGame::kRoomyHeight);
        auto& textures = AssetManager::Instance()->guiTextures;
        textures["playTexture"] = SolidTexture(194, 96, kPlay);
        textures["playTextureHover"] = SolidTexture(194, 96, kPlayHover);
        textures["quitTexture"] = SolidTexture(194, 96, kQuit);
        textures["quitTextureHover"] = SolidTexture(194, 96, kQuitHover);
        textures["creditsTexture"] = SolidTexture(194, 96, kCredits);
        textures["creditsTextureHover"] = SolidTexture(194, 96, kCreditsHover);
        textures["optionsTexture"] = SolidTexture(194, 96, kOptions);
        textures["optionsTextureHover"] = SolidTexture(194, 96, kOptionsHover);
        textures["backTexture"] = SolidTexture(194, 96, kBackdrop);
        textures["backTextureHover"] = SolidTexture(194, 96, kBackdrop);
        for (const auto& [name, tags] : std::vector<std::pair<std::string, int>>{
                 {"Mainmenu", ObjectTag::Menu},
                 {"Jukebox", ObjectTag::Menu | ObjectTag::Level},
                 {"Player", ObjectTag::Level | ObjectTag::Player},
                 {"Bullet", ObjectTag::Level | ObjectTag::Bullet},
                 {"Gameover", 0}}) {
            auto object = std::make_shared<GameObject>(name, tags);
            // All five start active, so the ones found inactive later were switched off by
            // entering the menu.
            object->active = true;
            GameObjectManager::Instance()->Add(object);
        }
        ASSERT_TRUE(states->Enter(Screen::kMainMenu));
    }

    // Gives the buttons in the GUI's own order, which the tests rely on when they index them. The
    // checks are EXPECT because ASSERT can't be used in a function that returns a value. The
    // returned pointers keep the buttons alive, so a test that checks their release must not hold
    // on to the result.
    std::vector<std::shared_ptr<ImageButton>> Buttons() const {
        std::vector<std::shared_ptr<ImageButton>> buttons;
        int panels = 0;
        for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
            // Besides the buttons, the menu shows only its controls panel.
            if (std::dynamic_pointer_cast<ControlsPanel>(widget)) {
                ++panels;
                continue;
            }
            EXPECT_EQ(name, "");
            auto button = std::dynamic_pointer_cast<ImageButton>(widget);
            EXPECT_NE(button, nullptr);
            buttons.push_back(button);
        }
        EXPECT_EQ(panels, 1);
        return buttons;
    }

    std::vector<std::string> ActiveObjects() const {
        std::vector<std::string> active;
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            if (object->active) active.push_back(object->name);
        }
        return active;
    }

    // Sends the three events a real click makes, the move first so that the pointer is over the
    // spot when the button goes down.
    void Click(int x, int y) const {
        Gui& gui = *GuiManager::Instance()->gui;
        gui.handleEvent(MouseMove(x, y));
        gui.handleEvent(MouseButton(sf::Event::MouseButtonPressed, x, y));
        gui.handleEvent(MouseButton(sf::Event::MouseButtonReleased, x, y));
    }

    GameStateManager* states = GameStateManager::Instance();
    // Held by pointer so that SetUp can build it after UsePrivateDisplay; a plain member would be
    // built before SetUp runs.
    std::unique_ptr<TestGame> loop;
};


// Null means that no widget has this name, which the tests read as no clash being shown.
std::shared_ptr<TextButton> ClashNotice() {
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        if (name == "clash notice") {
            return std::dynamic_pointer_cast<TextButton>(widget);
        }
    }
    return nullptr;
}

TEST_F(MainMenuTest, TwoActionsOnOneKeyShowANoticeNamingBothUntilOneIsChanged) {
    SettingsManager* settings = SettingsManager::Instance();
    BindShippedKeys();
    // The bindings are written straight into the settings, so the test leaves the menu and comes
    // back to have it look at them afresh. The same two switches follow each change below.
    states->SwitchState("OptionsState");
    states->SwitchState("MainMenuState");
    EXPECT_EQ(ClashNotice(), nullptr) << "no clash, no notice";

    // Player 4, so a check that leaves out the last player shows.
    settings->keybinds["player4"]["dash"] = sf::Keyboard::W;
    states->SwitchState("OptionsState");
    states->SwitchState("MainMenuState");
    ASSERT_NE(ClashNotice(), nullptr);
    // The expected text goes through WrapText with the same limit, so the line breaks needn't be
    // written out here.
    EXPECT_EQ(ClashNotice()->getText(), WrapText("W is both player 1's up and player 4's dash: change them in Options",
                                                 66));

    // A is already player 1's left, so there are now two clashes: the first is spelled out and the
    // other is just counted.
    settings->keybinds["player3"]["left"] = sf::Keyboard::A;
    states->SwitchState("OptionsState");
    states->SwitchState("MainMenuState");
    ASSERT_NE(ClashNotice(), nullptr);
    EXPECT_EQ(ClashNotice()->getText(),
              WrapText("W is both player 1's up and player 4's dash, and 1 more pair shares a key: change them in "
                       "Options",
                       66));

    // Both pairs have to be broken up, since one clash left over would still bring up the notice.
    settings->SetKeybind("player4", "dash", sf::Keyboard::F4);
    settings->SetKeybind("player3", "left", sf::Keyboard::F3);
    states->SwitchState("OptionsState");
    states->SwitchState("MainMenuState");
    EXPECT_EQ(ClashNotice(), nullptr) << "the clashes are gone";
}

}  // namespace

TEST_F(MainMenuTest, OnlyTheMenuObjectsAreActiveAndThePlayQuitCreditsAndOptionsButtonsSitAtTheirPlaces) {
    // Jukebox stays because one of its two tags is Menu. Gameover has no tag at all and must be
    // switched off like the level objects.
    EXPECT_EQ(ActiveObjects(), (std::vector<std::string>{"Mainmenu", "Jukebox"}));
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    // Play, quit and options are centred in a field 1920 wide: 863 + 194 / 2 = 960. Credits ends
    // 40 short of the right and bottom edges: 1686 + 194 = 1880 and 944 + 96 = 1040.
    EXPECT_EQ(buttons[0]->getPosition(), sf::Vector2f(863.f, 450.f));
    EXPECT_EQ(buttons[1]->getPosition(), sf::Vector2f(863.f, 850.f));
    EXPECT_EQ(buttons[2]->getPosition(), sf::Vector2f(1686.f, 944.f));
    EXPECT_EQ(buttons[3]->getPosition(), sf::Vector2f(863.f, 650.f));
    for (const auto& button : buttons) {
        EXPECT_EQ(button->getSize(), sf::Vector2f(194.f, 96.f));
    }
}

TEST_F(MainMenuTest, EachButtonShowsItsPictureAndItsHoverPictureWithNoBorderInAnyState) {
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    const struct {
        const char* what;
        std::shared_ptr<ImageButton> button;
        sf::Color normal;
        sf::Color hover;
    } cases[] = {{"play", buttons[0], kPlay, kPlayHover},
                 {"quit", buttons[1], kQuit, kQuitHover},
                 {"credits", buttons[2], kCredits, kCreditsHover},
                 {"options", buttons[3], kOptions, kOptionsHover}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const sf::Vector2f at = entry.button->getPosition();
        const auto left = static_cast<unsigned int>(at.x);
        const auto top = static_cast<unsigned int>(at.y);
        // Half of the 194 x 96 button, so the mouse events below land in its middle.
        const auto middleX = static_cast<int>(at.x) + 97;
        const auto middleY = static_cast<int>(at.y) + 48;
        const auto expectShown = [&](const char* state, sf::Color colour) {
            SCOPED_TRACE(state);
            // A new canvas for each state, so nothing drawn for the state before can pass for this
            // one.
            Canvas canvas(1920, 1080, kBackdrop);
            entry.button->draw(canvas.target());
            // The last pixels inside are at +193 and +95, one less than the size. The probe at
            // left - 1 has to stay black, which shows that nothing is drawn past the edge.
            ExpectPixels(canvas, {{"top-left corner, where a border would be", left, top, colour},
                                  {"one pixel inside the edge", left + 1, top + 1, colour},
                                  {"bottom-right corner", left + 193, top + 95, colour},
                                  {"middle", left + 97, top + 48, colour},
                                  {"just outside", left - 1, top, kBackdrop}});
        };
        expectShown("idle", entry.normal);
        entry.button->handleEvent(MouseMove(middleX, middleY));
        expectShown("hovered", entry.hover);
        entry.button->handleEvent(MouseButton(sf::Event::MouseButtonPressed, middleX, middleY));
        // Held down looks the same as hovered, so without this check a press that missed the
        // button would pass unnoticed.
        ASSERT_TRUE(entry.button->isDown());
        expectShown("held down", entry.hover);
        // The point (10, 10) lies outside all four buttons. The mouse button is still down at this
        // moment, and the normal picture has to come back all the same.
        entry.button->handleEvent(MouseMove(10, 10));
        expectShown("left", entry.normal);
    }
}

TEST_F(MainMenuTest, PlayStartsPlayFromInsideItsOwnPressBeforeTheNextFrame) {
    // A weak pointer doesn't keep the button alive, and the vector from Buttons() is gone at the
    // end of this statement, so the GUI's own hold is what gets tested.
    const std::weak_ptr<ImageButton> play = Buttons().at(0);

    // The middle of play: 863 + 97 = 960 and 450 + 48 = 498.
    Click(960, 498);

    EXPECT_EQ(states->GetCurrentStateName(), "PlayState");
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        EXPECT_EQ(std::dynamic_pointer_cast<ImageButton>(widget), nullptr) << "a menu button stayed in play";
    }
    EXPECT_TRUE(play.expired()) << "the GUI let the button go once its handler had returned";
    // Bullet has the Level tag as Player does, yet it must not come to life when play starts.
    EXPECT_EQ(ActiveObjects(), (std::vector<std::string>{"Jukebox", "Player"}));
    EXPECT_TRUE(loop->game.window.isOpen());
}

TEST_F(MainMenuTest, QuitClosesTheWindowAndLeavesTheStateAsItIs) {
    // The middle of quit, 850 + 48 = 898 down.
    Click(960, 898);

    EXPECT_FALSE(loop->game.window.isOpen());
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
}

TEST_F(MainMenuTest, OptionsOpensTheOptionsScreen) {
    Click(960, 698);

    EXPECT_EQ(states->GetCurrentStateName(), "OptionsState");
    EXPECT_TRUE(loop->game.window.isOpen());
}

TEST_F(MainMenuTest, ClicksBesideTheButtonsDoNothing) {
    // Each point is just outside an edge. For play, 862 is one left of 863, 1057 is 863 + 194 and
    // 449 is one above 450. For options, 649 is one above 650 and 746 is 650 + 96.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{862, 498}, {1057, 498}, {960, 449}, {960, 649}, {960, 746}}) {
        Click(x, y);
        EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState") << x << ", " << y;
        EXPECT_TRUE(loop->game.window.isOpen()) << x << ", " << y;
    }
}

TEST_F(MainMenuTest, ComingBackToTheMenuLeavesFourNewButtonsNotEight) {
    const std::weak_ptr<ImageButton> firstPlay = Buttons().at(0);
    states->SwitchState("PlayState");
    states->SwitchState("MainMenuState");

    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    // The first visit's play button has to be gone as well, since a count of four alone wouldn't
    // show that these are new ones.
    EXPECT_TRUE(firstPlay.expired());
    EXPECT_EQ(ActiveObjects(), (std::vector<std::string>{"Mainmenu", "Jukebox"}));
    Click(960, 498);
    EXPECT_EQ(states->GetCurrentStateName(), "PlayState");
}

namespace {

// The menu with a pad plugged in, read each frame as the frame loop does.
class MainMenuWithAPad : public MainMenuTest {
protected:
    // The pads are opened before the virtual one is plugged in, and the frame at the end lets the
    // game take notice of it before a test presses anything.
    void SetUp() override {
        MainMenuTest::SetUp();
        ASSERT_TRUE(GamePads::Instance()->Open());
        pad = std::make_unique<VirtualPad>();
        Frame();
    }
    // The pad is unplugged before the pads are closed. The settings are shared by the whole
    // process, so the device choices are put back for the next test.
    void TearDown() override {
        pad.reset();
        GamePads::Instance()->Close();
        SettingsManager::Instance()->devices = {};
    }
    // The pads are read first, so the state acts on this frame's input and not on the last one's.
    void Frame() {
        GamePads::Instance()->Update();
        states->NoticePads();
    }
    // The release gets a frame of its own, so that pressing the same button again counts as a new
    // press.
    void Press(PadButton button) {
        pad->SetButton(button, true);
        Frame();
        pad->SetButton(button, false);
        Frame();
    }
    // The button the pad's focus is on, shown as under the mouse.
    std::string Focused() const {
        const char* const names[] = {"play", "quit", "credits", "options"};
        std::string focused;
        const auto buttons = Buttons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->Focused()) {
                focused += names[i];
            }
        }
        return focused;
    }

    std::unique_ptr<VirtualPad> pad;
};

}  // namespace

TEST_F(MainMenuWithAPad, TheDpadMovesTheHighlightedFocusAndSouthPressesTheFocusedButton) {
    EXPECT_EQ(Focused(), "") << "no focus before the pad is used";
    Press(PadButton::Down);
    EXPECT_EQ(Focused(), "play");
    // Focus has to look like hovering, so the middle of play is expected in its hover colour
    // although no mouse has moved.
    Canvas canvas(1920, 1080, kBackdrop);
    Buttons()[0]->draw(canvas.target());
    ExpectPixels(canvas, {{"the focused button's middle", 960, 498, kPlayHover}});
    Press(PadButton::Down);
    EXPECT_EQ(Focused(), "options");
    Press(PadButton::Right);
    EXPECT_EQ(Focused(), "credits");
    // Credits is at height 944. Quit at 850 is 94 away and options at 650 is 294 away, so left
    // goes to quit.
    Press(PadButton::Left);
    EXPECT_EQ(Focused(), "quit") << "the nearer row";
    Press(PadButton::Up);
    EXPECT_EQ(Focused(), "options");
    Press(PadButton::South);
    EXPECT_EQ(states->GetCurrentStateName(), "OptionsState");
}

TEST_F(MainMenuWithAPad, APushOfTheStickMovesTheFocusOnceUntilItComesBack) {
    // South before any direction shows that a press without focus does nothing, not even start
    // play.
    Press(PadButton::South);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState") << "nothing focused, nothing pressed";
    pad->MoveStick(0.f, 0.4f);
    Frame();
    EXPECT_EQ(Focused(), "") << "not past half-way";
    pad->MoveStick(0.f, 1.f);
    Frame();
    EXPECT_EQ(Focused(), "play");
    // Two more frames with the stick still pushed must not carry the focus on to options.
    Frame();
    Frame();
    EXPECT_EQ(Focused(), "play") << "held over: one move";
    // The centred stick needs a frame of its own. Without it the menu would see one long push and
    // the focus would stay on play.
    pad->MoveStick(0.f, 0.f);
    Frame();
    pad->MoveStick(0.f, 1.f);
    Frame();
    EXPECT_EQ(Focused(), "options");
    pad->MoveStick(0.f, 0.f);
    Frame();
    Press(PadButton::South);
    EXPECT_EQ(states->GetCurrentStateName(), "OptionsState");
}
