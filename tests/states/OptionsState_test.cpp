/*
 * Enters the options screen of a game with a window and uses it as a player would, by clicks on
 * named widgets and by keys on a scripted keyboard. Results are checked in several places at once:
 * the widget's text, the settings, the entries waiting to be saved, and the window, music or
 * renderer that a change acts on. One derived fixture uses a window smaller than the arena, to
 * test the countdown that turns scaling back on. Another puts a real settings file in a temporary
 * tree, to test what leaving the screen writes. Time passes just when a test calls Update on the
 * current state.
 */
#include "states/OptionsState.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "audio/AudioComponent.h"
#include "core/SettingsManager.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "gui/TextButton.h"
#include "gui/TextWrap.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "rendering/Letterbox.h"
#include "rendering/RenderManager.h"
#include "states/BindingGrid.h"
#include "states/GameStateManager.h"
#include "states/KeyTestPanel.h"
#include "states/ScreenNames.h"
#include "support/CapturedLog.h"
#include "support/Canvas.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempGameTree.h"
#include "support/TestGame.h"
#include "support/TextLines.h"

namespace {

// The event is a union whose type says which part is read, and a press and a release both use
// mouseButton. Positions are whole pixels, so fractions are cut off.
sf::Event MouseButton(sf::Event::EventType type, sf::Vector2f at) {
    sf::Event event{};
    event.type = type;
    event.mouseButton = {sf::Mouse::Left, static_cast<int>(at.x), static_cast<int>(at.y)};
    return event;
}

// The options screen entered from the menu of a game with a window, as the menu's button does.
class OptionsStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Back on the menu, its buttons need their pictures.
        for (const char* name : {"play", "options", "credits", "quit", "back"}) {
            for (const char* suffix : {"Texture", "TextureHover"}) {
                AssetManager::Instance()->guiTextures[std::string(name) + suffix] = SolidTexture(4, 4, sf::Color::White);
            }
        }
        BindShippedKeys();
        // Matches the two Player objects added below. Texts such as "2 until a restart" come from
        // this level of two.
        settings->players = 2;
        // The level as start-up built it for two players.
        for (int i = 0; i < 2; ++i) {
            GameObjectManager::Instance()->Add(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
        }
        // WindowSize is virtual and is asked here rather than in a constructor, where a derived
        // fixture's override would not be reached yet.
        const sf::Vector2u size = WindowSize();
        loop.OpenWindow(size.x, size.y);
        PrepareMainMenu();
        // Set active so that finding it inactive later shows that the options screen switched it
        // off.
        menuPicture->active = true;
        GameObjectManager::Instance()->Add(menuPicture);
        GameObjectManager::Instance()->Add(levelLayer);
        // The volume test reads the music's volume from this component.
        jukebox->AddComponent(std::make_shared<AudioComponent>(jukebox));
        GameObjectManager::Instance()->Add(jukebox);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can take an open
        // options screen for granted.
        ASSERT_TRUE(states->Enter(Screen::kOptions));
        ASSERT_EQ(states->GetCurrentStateName(), "OptionsState");
    }

    // Looks a widget up by name and gives it as the type asked for. A missing name is recorded as
    // a failure, and null comes back for a name that belongs to another type. Use Shown to ask
    // whether a widget exists, since that records nothing.
    template <typename T>
    std::shared_ptr<T> Widget(const std::string& name) const {
        for (const auto& [widgetName, widget] : gui()->getWidgets()) {
            if (widgetName == name) {
                return std::dynamic_pointer_cast<T>(widget);
            }
        }
        ADD_FAILURE() << "no widget " << name;
        return nullptr;
    }

    // Where a named button is: a text button or, for back, an image button.
    sf::FloatRect BoundsOf(const std::string& name) const {
        for (const auto& [widgetName, widget] : gui()->getWidgets()) {
            if (widgetName != name) continue;
            if (const auto text = std::dynamic_pointer_cast<TextButton>(widget)) return text->getBounds();
            if (const auto image = std::dynamic_pointer_cast<ImageButton>(widget)) {
                return {image->getPosition(), image->getSize()};
            }
        }
        ADD_FAILURE() << "no button " << name;
        return {};
    }

    virtual sf::Vector2u WindowSize() const { return {TestGame::kRoomyWidth, TestGame::kRoomyHeight}; }

    // A click on the window pixel where the button's middle shows.
    void Click(const std::string& name) const {
        const sf::FloatRect bounds = BoundsOf(name);
        const sf::Vector2f centre(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
        // Widgets are placed in the GUI's own coordinates, but events carry window pixels, and the
        // two differ when the view is scaled. With a 1920 x 1080 view filling a 1280 x 720 window,
        // (960, 540) shows at pixel (640, 360).
        const sf::Vector2f at(gui()->mapCoordsToPixel(centre));
        gui()->handleEvent(MouseButton(sf::Event::MouseButtonPressed, at));
        gui()->handleEvent(MouseButton(sf::Event::MouseButtonReleased, at));
    }

    // Absence is a normal answer here, which lets the tests check that a notice has gone.
    bool Shown(const std::string& name) const {
        for (const auto& entry : gui()->getWidgets()) {
            if (entry.first == name) {
                return true;
            }
        }
        return false;
    }

    // Fetched anew on each call, so the helpers work on whichever GUI the manager holds at that
    // moment.
    static std::shared_ptr<Gui>& gui() { return GuiManager::Instance()->gui; }

    // Members are built in the order they are declared, so the display has to stay above the
    // keyboard and the game.
    const XSession& display = UsePrivateDisplay();
    ScriptedKeyboard keyboard;
    TestGame loop;
    SettingsManager* settings = SettingsManager::Instance();
    GameStateManager* states = GameStateManager::Instance();
    // The fixture keeps its own pointers to these three so that tests can look at their active
    // flags after a change of state.
    std::shared_ptr<GameObject> menuPicture = std::make_shared<GameObject>("Mainmenu", ObjectTag::Menu);
    std::shared_ptr<GameObject> levelLayer = std::make_shared<GameObject>("Layer", ObjectTag::Level);
    std::shared_ptr<GameObject> jukebox = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
};

TEST_F(OptionsStateTest, ShowsTheKeyGridAndTheSettingsWithOnlyTheMusicObjectActive) {
    EXPECT_TRUE(jukebox->active);
    EXPECT_FALSE(menuPicture->active) << "its painted key chart would contradict the grid";
    EXPECT_FALSE(levelLayer->active);
    EXPECT_NE(Widget<BindingGrid>("keys"), nullptr);
    // The level holds two players, so a count of two or fewer can take effect from the next round.
    // A higher count needs a restart, as the next tests show.
    EXPECT_EQ(Widget<TextButton>("players")->getText(), "Players: 2 (from the next round)");
    EXPECT_EQ(Widget<TextButton>("scaling")->getText(), "Fit the arena to the window: off");
}

TEST_F(OptionsStateTest, TheMenuPictureBehindIsVeiledSoItsTitleAndControlsDoNotReadThroughTheSettings) {
    // White stands for the picture's brightest parts: its title and its controls panel.
    Canvas canvas(1920, 1080, sf::Color::White);
    // Just the widgets are drawn, without the menu picture, so whatever darkens the white canvas
    // belongs to the options screen itself.
    for (const auto& [name, widget] : gui()->getWidgets()) {
        widget->draw(canvas.target());
    }

    const sf::Image picture = canvas.Snapshot();
    // These points lie between the screen's texts and buttons, where the veil alone covers the
    // picture. The colour of each probe is left empty because the loop compares brightness
    // instead.
    const std::vector<PixelProbe> gaps = {
        {"the field's top-left corner", 20, 20, {}},
        {"beside the title, where the menu's title is", 400, 70, {}},
        {"between the keys and the player count", 960, 590, {}},
        {"left of the rows, where the menu's controls are", 300, 800, {}},
        {"the bottom-right corner", 1900, 1060, {}},
    };
    for (const PixelProbe& gap : gaps) {
        const sf::Color pixel = picture.getPixel(gap.x, gap.y);
        // The brightest channel is what counts: bare white would give 255, and a strong tint in a
        // single channel would fail too.
        EXPECT_LT(std::max({pixel.r, pixel.g, pixel.b}), 60) << gap.what;
    }
}

TEST_F(OptionsStateTest, ThePlayerCountStepsFromOneToFourAndIsKeptForTheSave) {
    Click("players up");
    EXPECT_EQ(settings->players, 3u);
    EXPECT_EQ(Widget<TextButton>("players")->getText(), "Players: 3 (2 until a restart)")
        << "the level holds two players until the game starts again";
    // The count is 3 here, so the first of these clicks reaches 4 and the second must stay there.
    Click("players up");
    Click("players up");
    EXPECT_EQ(settings->players, 4u);
    EXPECT_EQ(Widget<TextButton>("players")->getText(), "Players: 4 (2 until a restart)");

    // From 4 the clicks give 3, 2 and 1, and the last two must stay at 1.
    for (int i = 0; i < 5; ++i) {
        Click("players down");
    }
    EXPECT_EQ(settings->players, 1u);
    EXPECT_EQ(Widget<TextButton>("players")->getText(), "Players: 1 (from the next round)");
    EXPECT_EQ(states->playState->playerLimit, 1u) << "for the next round";
    // The file's entries are text, and the modified flag is what marks them as still to be saved.
    EXPECT_EQ(settings->file.entries.at("players"), "1");
    EXPECT_TRUE(settings->file.modified);
}

TEST_F(OptionsStateTest, TheVolumeStepsByTenWithinZeroToHundredOnTheMusicAtOnce) {
    const auto music = jukebox->GetComponent<AudioComponent>();
    // Set behind the screen's back, so the screen is left and opened again to pick the value up.
    settings->volume = 75;
    states->SwitchState("MainMenuState");
    states->SwitchState("OptionsState");

    // From 75 the clicks give 85 and 95, and the third stops at 100 instead of 105.
    Click("volume up");
    Click("volume up");
    Click("volume up");
    EXPECT_EQ(settings->volume, 100u);
    EXPECT_FLOAT_EQ(music->volume, 100.f);
    EXPECT_EQ(Widget<TextButton>("volume")->getText(), "Music volume: 100");

    // Ten clicks go from 100 to 0, and the eleventh must not go below it.
    for (int i = 0; i < 11; ++i) {
        Click("volume down");
    }
    EXPECT_EQ(settings->volume, 0u);
    EXPECT_FLOAT_EQ(music->volume, 0.f);
    EXPECT_EQ(settings->file.entries.at("volume"), "0");
}

TEST_F(OptionsStateTest, TurningOutlinesOffStopsThemBeingDrawn) {
    // Both are switched on by hand so that the click has something to turn off in the setting and
    // in the renderer.
    settings->outlines = true;
    RenderManager::Instance()->drawDebug = true;

    Click("outlines");

    EXPECT_FALSE(settings->outlines);
    EXPECT_FALSE(RenderManager::Instance()->drawDebug);
    EXPECT_EQ(settings->file.entries.at("outlines"), "FALSE");
    EXPECT_EQ(Widget<TextButton>("outlines")->getText(), "Collider outlines: off");
}

TEST_F(OptionsStateTest, TurningScalingOnLetterboxesTheWindowAtOnce) {
    const sf::Vector2u window = loop.game.window.getSize();

    Click("scaling");

    EXPECT_TRUE(settings->scale);
    EXPECT_EQ(settings->file.entries.at("scale"), "TRUE");
    EXPECT_EQ(Widget<TextButton>("scaling")->getText(), "Fit the arena to the window: on");
    EXPECT_EQ(loop.game.window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));
    // The viewport is compared with what LetterboxView gives for this window, so the test holds
    // for any window size.
    EXPECT_EQ(loop.game.window.getView().getViewport(),
              LetterboxView(window, sf::Vector2f(1920.f, 1080.f)).getViewport());
}

TEST_F(OptionsStateTest, InAWindowThatHoldsTheArenaTurningScalingOffAsksNothing) {
    // On and then off again. This window has room for the whole arena, so there is nothing to warn
    // about.
    Click("scaling");
    Click("scaling");

    EXPECT_FALSE(settings->scale);
    EXPECT_FALSE(Shown("scaling notice"));
    EXPECT_FALSE(Shown("keep scaling"));
}

// The same screen in a window smaller than the arena, where scaling off crops play.
class OptionsInASmallWindowTest : public OptionsStateTest {
protected:
    // A quarter of a second is exact in binary, so many steps add up without rounding error and
    // the tests can stop just short of the ten seconds.
    static constexpr float kStep = 0.25f;

    sf::Vector2u WindowSize() const override { return {1280, 720}; }

    // Ends with scaling just turned off, so each of these tests starts with the notice up and a
    // fresh countdown running.
    void SetUp() override {
        OptionsStateTest::SetUp();
        Click("scaling");
        ASSERT_TRUE(settings->scale);
        Click("scaling");
        ASSERT_FALSE(settings->scale);
    }

    // The screen's frames, each kStep long, for this long in all.
    void Wait(float seconds) {
        // The half step added keeps the number of frames right: 3 s gives 12 frames and 0.5 s
        // gives 2.
        for (float waited = 0.f; waited + kStep / 2.f < seconds; waited += kStep) {
            states->currentState->Update(kStep);
        }
    }

    long LogCount(const std::string& line) const { return log.Count(CapturedLog::kStamp + line); }

    // Being a member, it exists before SetUp runs, so the line logged when SetUp turns scaling off
    // is caught as well.
    CapturedLog log;
};

TEST_F(OptionsInASmallWindowTest, TurningScalingOffSaysWhatItDoesAndScalingComesBackOnAfterTenSeconds) {
    ASSERT_TRUE(Shown("scaling notice"));
    ASSERT_TRUE(Shown("keep scaling"));
    EXPECT_EQ(Widget<TextButton>("scaling notice")->getText(),
              WrapText("Without fitting, this 1280 x 720 window shows only the top-left part of the arena. Fitting "
                       "comes back on in 10 s unless you keep it off.",
                       52));
    EXPECT_EQ(LogCount("[INFO][OptionsState]Fitting the arena turned off in a window of 1280 x 720, smaller than "
                       "the arena: it comes back on unless kept"),
              1);

    Wait(3.f);
    EXPECT_EQ(Widget<TextButton>("scaling notice")->getText(),
              WrapText("Without fitting, this 1280 x 720 window shows only the top-left part of the arena. Fitting "
                       "comes back on in 7 s unless you keep it off.",
                       52))
        << "the time left counts down";
    // 3 + 6.75 = 9.75 s, one frame short of the ten.
    Wait(6.75f);
    EXPECT_FALSE(settings->scale) << "at 9.75 s";

    // Two more frames, to 10.25 s, which takes the countdown past its end.
    Wait(0.5f);

    EXPECT_TRUE(settings->scale) << "at 10.25 s";
    EXPECT_EQ(settings->file.entries.at("scale"), "TRUE");
    EXPECT_EQ(Widget<TextButton>("scaling")->getText(), "Fit the arena to the window: on");
    EXPECT_EQ(loop.game.window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_FALSE(Shown("scaling notice"));
    EXPECT_FALSE(Shown("keep scaling"));
    EXPECT_EQ(LogCount("[INFO][OptionsState]Fitting the arena back on: turning it off was not kept"), 1);
    // Long enough for two more countdowns. The count of one shows that the first didn't start
    // over.
    Wait(20.f);
    EXPECT_EQ(LogCount("[INFO][OptionsState]Fitting the arena back on: turning it off was not kept"), 1);
}

TEST_F(OptionsInASmallWindowTest, KeepHoldsScalingOffForGoodAndTheButtonsStayInTheWindow) {
    Click("keep scaling");
    // Twice the length of the countdown, so one still running would have turned scaling back on by
    // now.
    Wait(20.f);

    EXPECT_FALSE(settings->scale);
    EXPECT_FALSE(Shown("scaling notice"));
    EXPECT_FALSE(Shown("keep scaling"));
    EXPECT_EQ(LogCount("[INFO][OptionsState]Fitting the arena kept off"), 1);
    // The rectangle doesn't include its right and bottom edges. That is why the far corner of each
    // button is taken one unit inside.
    const sf::IntRect window({0, 0}, sf::Vector2i(WindowSize()));
    for (const char* name : {"scaling", "back", "players up", "volume down"}) {
        SCOPED_TRACE(name);
        const sf::FloatRect bounds = BoundsOf(name);
        EXPECT_TRUE(window.contains(gui()->mapCoordsToPixel({bounds.left, bounds.top})));
        EXPECT_TRUE(window.contains(gui()->mapCoordsToPixel({bounds.left + bounds.width - 1.f,
                                                             bounds.top + bounds.height - 1.f})));
    }
}

TEST_F(OptionsInASmallWindowTest, TurningScalingBackOnBeforeTheTimeEndsTheCountdown) {
    Click("scaling");
    EXPECT_TRUE(settings->scale);
    EXPECT_FALSE(Shown("scaling notice"));
    EXPECT_FALSE(Shown("keep scaling"));

    Click("scaling");
    // No time passed before scaling was turned off again, so this is 9.75 s into the second
    // countdown.
    Wait(9.75f);
    EXPECT_FALSE(settings->scale) << "a new countdown of its own";
    Wait(0.5f);
    EXPECT_TRUE(settings->scale);
}

TEST_F(OptionsInASmallWindowTest, LeavingBeforeKeepTurnsScalingBackOnAndSavesThat) {
    TempGameTree files;
    files.CopyShippedSettings();
    const std::string path = (files.root() / "config" / "settings.txt").string();
    settings->file.fileName = path;
    ASSERT_TRUE(settings->file.Read());
    // Reading the file brings in its own entries, so the setting is put to off again before
    // saving. The file then surely says FALSE, and a TRUE after leaving can come from nothing but
    // the save on the way out.
    settings->SetScale(false);
    ASSERT_TRUE(settings->file.Save());
    ASSERT_TRUE(HasLineEndingWith(LinesOf(ReadWholeFile(path)), "scale = FALSE"));

    Click("back");

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_TRUE(settings->scale);
    EXPECT_TRUE(HasLineEndingWith(LinesOf(ReadWholeFile(path)), "scale = TRUE"));
    // The temporary tree goes when this test body ends, earlier than the game in the fixture, so
    // nothing may be left waiting to be saved into it.
    settings->file.modified = false;
}

TEST_F(OptionsStateTest, BackAndEscapeBothReturnToTheMenu) {
    Click("back");
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");

    states->SwitchState("OptionsState");
    keyboard.Hold(sf::Keyboard::Escape);
    // The screen reads the keyboard in its Update, so holding the key does nothing until a frame
    // has run.
    states->currentState->Update(1.f / 60.f);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
}

TEST_F(OptionsStateTest, AnEscapeTheScreenSawFirstDoesNotAlsoCountAsAPressInTheMenu) {
    InputManager* input = InputManager::Instance();
    input->RegisterKey(sf::Keyboard::Escape);
    // This update sees Escape up. Without it the key would have no earlier state to be compared
    // with, and the check at the end would show little.
    input->Update();
    std::vector<KeyEvent> escapeEvents;
    input->RegisterAction(KeyEvent::Pressed, [&](sf::Keyboard::Key key) {
        if (key == sf::Keyboard::Escape) {
            escapeEvents.push_back(KeyEvent::Pressed);
        }
    });

    // Down after the frame's input was read, before the screen reads the keyboard.
    keyboard.Hold(sf::Keyboard::Escape);
    states->currentState->Update(1.f / 60.f);
    ASSERT_EQ(states->GetCurrentStateName(), "MainMenuState");
    // Escape is still held and the input manager last saw it up, so on its own it would report a
    // press here. Leaving the options must have dealt with that.
    input->Update();

    EXPECT_TRUE(escapeEvents.empty()) << "the menu would quit on the Escape that left the options";
}

TEST_F(OptionsStateTest, AKeyAlreadyDownWhenTheScreenOpensIsNoPressUntilItIsPressedAgain) {
    states->SwitchState("MainMenuState");
    // Pressed while the menu is open, so the options screen finds the key down at its very first
    // look.
    keyboard.Hold(sf::Keyboard::Escape);
    states->SwitchState("OptionsState");

    states->currentState->Update(1.f / 60.f);
    EXPECT_EQ(states->GetCurrentStateName(), "OptionsState") << "Escape was down before the screen opened";

    keyboard.Release(sf::Keyboard::Escape);
    // A frame with the key up is needed in between; if it were released and pressed again between
    // two frames, the screen would see it as held all along.
    states->currentState->Update(1.f / 60.f);
    keyboard.Hold(sf::Keyboard::Escape);
    states->currentState->Update(1.f / 60.f);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
}

TEST_F(OptionsStateTest, AKeyPressedWhileACellWaitsIsBoundOnceAndAHeldKeyNotAgain) {
    const auto grid = Widget<BindingGrid>("keys");
    // Row 0 is player 1 and cell 3 is right. The click makes the cell wait for a key.
    const sf::Vector2f cell = grid->CellCentre(0, 3);
    gui()->handleEvent(MouseButton(sf::Event::MouseButtonPressed, cell));
    gui()->handleEvent(MouseButton(sf::Event::MouseButtonReleased, cell));

    keyboard.Hold(sf::Keyboard::H);
    states->currentState->Update(1.f / 60.f);
    EXPECT_EQ(grid->CellText(0, 3), "H");

    // Still held, with the next cell waiting: not a new press.
    const sf::Vector2f next = grid->CellCentre(0, 4);
    gui()->handleEvent(MouseButton(sf::Event::MouseButtonPressed, next));
    gui()->handleEvent(MouseButton(sf::Event::MouseButtonReleased, next));
    states->currentState->Update(1.f / 60.f);
    // Q is the key this cell had before. The message shows that the cell is still waiting, so H
    // was passed over and not refused.
    EXPECT_EQ(grid->CellText(0, 4), "Q");
    EXPECT_EQ(grid->Message(), "Press the new key for player 1 deflect (Escape cancels)");
    EXPECT_EQ(states->GetCurrentStateName(), "OptionsState");
}


// The options screen over a real settings file, as the game reads it at start-up.
class OptionsSaveTest : public OptionsStateTest {
protected:
    void SetUp() override {
        // The screen is opened before the file is put in place. Tests that need it to look at the
        // file on opening have to leave and enter again.
        OptionsStateTest::SetUp();
        settingsTree.CopyShippedSettings();
        path = (settingsTree.root() / "config" / "settings.txt").string();
        // Kept as text so that tests can compare the whole file and catch a change to any other
        // line.
        shipped = ReadWholeFile(path);
        settings->file.fileName = path;
        ASSERT_TRUE(settings->file.Read());
    }
    void TearDown() override {
        // Nothing is to be saved after the test, into a tree that is gone by then.
        settings->file.modified = false;
    }

    // The text shown about saving; empty when nothing is shown.
    std::string Notice() const {
        for (const auto& [name, widget] : gui()->getWidgets()) {
            if (name == "save notice") {
                return std::dynamic_pointer_cast<TextButton>(widget)->getText();
            }
        }
        return "";
    }

    TempGameTree settingsTree;
    std::string path;
    std::string shipped;
};

TEST_F(OptionsSaveTest, LeavingTheScreenSavesWhatChangedAndOnlyThat) {
    Click("volume up");
    EXPECT_EQ(ReadWholeFile(path), shipped) << "nothing is written while the screen is open";

    Click("back");

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_FALSE(settings->file.modified);
    std::string expected = shipped;
    // 11 is the length of "volume = 40". The new number is taken from the settings, because the
    // click steps from the volume in memory and not from the one in the file.
    expected.replace(expected.find("volume = 40"), 11, "volume = " + std::to_string(settings->volume));
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST_F(OptionsSaveTest, AFailedSaveKeepsTheScreenAndSaysWhyWithTheFilesPathAndLeavingAgainGoes) {
    // Stands in for the last step of a save. Its -1 means failure and errno gives the reason,
    // which the notice shows as "Read-only file system".
    settings->file.steps.rename = [](const char*, const char*) {
        errno = EROFS;
        return -1;
    };
    Click("volume up");
    EXPECT_EQ(Notice(), "") << "nothing to say before a save";

    // Takes in what the failed save prints, so the test's own output stays readable. The text
    // itself isn't checked.
    testing::internal::CaptureStderr();
    // This first try leaves by Escape and the second by the back button, so both ways out are used
    // with a failing save.
    keyboard.Hold(sf::Keyboard::Escape);
    states->currentState->Update(1.f / 60.f);
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(states->GetCurrentStateName(), "OptionsState") << "the failure is shown where it happened";
    EXPECT_EQ(Notice(), WrapText("Couldn't save the settings to " + path +
                                     ": Read-only file system while putting the new file in the old one's place; the "
                                     "file is left as it was. Back again leaves; the game tries once more as it ends.",
                                 66));
    EXPECT_TRUE(settings->file.modified) << "kept for the try at the end";

    // The rename still fails, but the player has been told by now and must not be held on the
    // screen. The change stays marked for saving.
    Click("back");
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(ReadWholeFile(path), shipped);
    EXPECT_TRUE(settings->file.modified);
}

TEST_F(OptionsSaveTest, AReadOnlyFileIsNamedOnTheScreenAndLeavingDoesNotWriteIt) {
    // Replaces all the file's permissions with reading by its owner.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(Notice(), "") << "the screen was opened before the file was made read-only";
    // The check is made when the screen opens, so it is opened once more to see the new
    // permissions.
    states->SwitchState("MainMenuState");
    states->SwitchState("OptionsState");
    EXPECT_EQ(Notice(), WrapText("The settings file " + path +
                                     " is read-only: changes made here last until the game ends",
                                 66));

    Click("volume up");
    Click("back");

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(ReadWholeFile(path), shipped);
}

}  // namespace

TEST_F(OptionsSaveTest, EachClickOnAPlayersDeviceMovesItToTheNextFreeOneAndLeavingSavesIt) {
    // Pads count from 0 here and from 1 on the screen, so Pad(1) shows as "pad 2". The devices are
    // set before the screen is opened again so that the grid shows them.
    settings->devices = {PlayerDevice(), PlayerDevice::Pad(1), PlayerDevice(), PlayerDevice()};
    ASSERT_TRUE(states->SwitchState("MainMenuState"));
    ASSERT_TRUE(states->SwitchState("OptionsState"));
    const auto grid = Widget<BindingGrid>("keys");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->DeviceText(0), "keys");
    EXPECT_EQ(grid->DeviceText(1), "pad 2");
    const auto clickDevice = [&](int player) {
        const sf::Vector2f centre = grid->DeviceCentre(player);
        gui()->handleEvent(MouseButton(sf::Event::MouseButtonPressed, centre));
        gui()->handleEvent(MouseButton(sf::Event::MouseButtonReleased, centre));
    };
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(3), "pad 1");
    EXPECT_EQ(settings->devices[3], PlayerDevice::Pad(0)) << "at once";
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(3), "pad 3") << "pad 2 is player 2's";
    EXPECT_EQ(grid->Message(), "Player 4 plays on pad 3");
    // Two clicks, the first to pad 4 and the second past the last pad to the CPU.
    clickDevice(3);
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(3), "CPU easy") << "past pad 4";
    EXPECT_TRUE(settings->devices[3].IsCpu());
    EXPECT_EQ(settings->cpuSkills[3], CpuSkill::Easy);
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(3), "CPU normal");
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(3), "CPU hard");
    EXPECT_EQ(grid->Message(), "Player 4 plays on CPU hard");
    EXPECT_EQ(settings->cpuSkills[3], CpuSkill::Hard);
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(3), "keys") << "round past the hardest CPU";
    // From keys to pad 1 again, which is what the file has to hold after leaving. The CPU skill
    // stays at hard although the player is on a pad now.
    clickDevice(3);
    EXPECT_EQ(grid->DeviceText(0), "keys") << "only the clicked player's";

    Click("back");
    const std::string saved = ReadWholeFile(path);
    EXPECT_NE(saved.find("player4.device = pad1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("player4.cpu = hard\n"), std::string::npos) << "the last skill chosen" << saved;
    // Player 1 was on keys throughout, so the file gets no line for that device.
    EXPECT_EQ(saved.find("player1.device"), std::string::npos) << "unchanged devices are not written";
    // The settings outlive the test, so the devices go back to their defaults.
    settings->devices = {};
}

TEST_F(OptionsStateTest, TestKeysOpensTheKeyTestWhichFollowsTheKeyboardAndBackReturnsHere) {
    BindShippedKeys();
    Click("test keys");
    ASSERT_EQ(states->GetCurrentStateName(), "KeyTestState");
    EXPECT_TRUE(jukebox->active) << "the music plays on";
    const KeyTestPanel* panel = states->keyTestState->Panel();
    ASSERT_NE(panel, nullptr);
    // Numpad9 is player 4's dash and A is player 1's left: the pairs (3, 5) and (0, 1) below. One
    // frame is enough for the panel to show both.
    keyboard.Hold(sf::Keyboard::Numpad9);
    keyboard.Hold(sf::Keyboard::A);
    states->currentState->Update(1.f / 60.f);
    EXPECT_TRUE(panel->Lit(3, 5));
    EXPECT_TRUE(panel->Lit(0, 1));
    EXPECT_FALSE(panel->Lit(0, 0));
    EXPECT_EQ(panel->HeldCount(), 2);
    // Both keys are let go so that the options screen opens with nothing held.
    keyboard.Release(sf::Keyboard::Numpad9);
    keyboard.Release(sf::Keyboard::A);

    Click("back");
    EXPECT_EQ(states->GetCurrentStateName(), "OptionsState");
}
