#include "states/OptionsState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/AssetManager.h"
#include "core/GuiManager.h"
#include "core/SettingsManager.h"
#include "gui/BindingGrid.h"
#include "gui/ImageButton.h"
#include "gui/TextButton.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "rendering/Letterbox.h"
#include "rendering/RenderManager.h"
#include "states/AudioComponent.h"
#include "states/GameStateManager.h"
#include "support/Canvas.h"
#include "support/FrameLoopGame.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"

namespace {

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
        settings->players = 2;
        loop.OpenWindow();
        PrepareMainMenu();
        menuPicture->active = true;
        GameObjectManager::Instance()->Add(menuPicture);
        GameObjectManager::Instance()->Add(levelLayer);
        states->currentState = states->mainMenuState;
        states->SwitchState("OptionsState");
        ASSERT_EQ(states->GetCurrentStateName(), "OptionsState");
    }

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

    // A click in GUI coordinates, the window showing them one to one.
    void Click(const std::string& name) const {
        const sf::FloatRect bounds = BoundsOf(name);
        const sf::Vector2f centre(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
        gui()->handleEvent(MouseButton(sf::Event::MouseButtonPressed, centre));
        gui()->handleEvent(MouseButton(sf::Event::MouseButtonReleased, centre));
    }

    static std::shared_ptr<Gui>& gui() { return GuiManager::Instance()->gui; }

    const XSession& display = UsePrivateDisplay();
    FrameLoopGame loop;
    SettingsManager* settings = SettingsManager::Instance();
    GameStateManager* states = GameStateManager::Instance();
    std::shared_ptr<GameObject> menuPicture = std::make_shared<GameObject>("Mainmenu", ObjectTag::Menu);
    std::shared_ptr<GameObject> levelLayer = std::make_shared<GameObject>("Layer", ObjectTag::Level);
};

TEST_F(OptionsStateTest, ShowsTheMenuPictureBehindTheKeyGridAndTheSettings) {
    EXPECT_TRUE(menuPicture->active);
    EXPECT_FALSE(levelLayer->active);
    EXPECT_NE(Widget<BindingGrid>("keys"), nullptr);
    EXPECT_EQ(Widget<TextButton>("players")->getText(), "Players: 2 (from the next round)");
    EXPECT_EQ(Widget<TextButton>("scaling")->getText(), "Fit the arena to the window: off");
}

TEST_F(OptionsStateTest, ThePlayerCountStepsFromOneToFourAndIsKeptForTheSave) {
    Click("players up");
    Click("players up");
    Click("players up");
    EXPECT_EQ(settings->players, 4u);
    EXPECT_EQ(Widget<TextButton>("players")->getText(), "Players: 4 (from the next round)");

    for (int i = 0; i < 5; ++i) {
        Click("players down");
    }
    EXPECT_EQ(settings->players, 1u);
    EXPECT_EQ(states->playState->playerLimit, 1u) << "for the next round";
    EXPECT_EQ(settings->file.entries.at("players"), "1");
    EXPECT_TRUE(settings->file.modified);
}

TEST_F(OptionsStateTest, TheVolumeStepsByTenWithinZeroToHundredOnTheMusicAtOnce) {
    auto jukebox = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
    auto music = std::make_shared<AudioComponent>(jukebox);
    jukebox->AddComponent(music);
    GameObjectManager::Instance()->Add(jukebox);
    settings->volume = 75;
    states->SwitchState("MainMenuState");
    states->SwitchState("OptionsState");

    Click("volume up");
    Click("volume up");
    Click("volume up");
    EXPECT_EQ(settings->volume, 100u);
    EXPECT_FLOAT_EQ(music->volume, 100.f);
    EXPECT_EQ(Widget<TextButton>("volume")->getText(), "Music volume: 100");

    for (int i = 0; i < 11; ++i) {
        Click("volume down");
    }
    EXPECT_EQ(settings->volume, 0u);
    EXPECT_FLOAT_EQ(music->volume, 0.f);
    EXPECT_EQ(settings->file.entries.at("volume"), "0");
}

TEST_F(OptionsStateTest, TurningOutlinesOffStopsThemBeingDrawn) {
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
    EXPECT_EQ(loop.game.window.getView().getViewport(),
              LetterboxView(window, sf::Vector2f(1920.f, 1080.f)).getViewport());
}

TEST_F(OptionsStateTest, BackAndEscapeBothReturnToTheMenu) {
    Click("back");
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");

    states->SwitchState("OptionsState");
    sf::Event escape{};
    escape.type = sf::Event::KeyPressed;
    escape.key.code = sf::Keyboard::Escape;
    gui()->handleEvent(escape);
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
}

}  // namespace
