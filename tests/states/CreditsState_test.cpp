#include "states/CreditsState.h"

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/GuiManager.h"
#include "gui/ImageButton.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/CreditsPanel.h"
#include "states/GameStateManager.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"

namespace {

sf::Event Mouse(sf::Event::EventType type, int x, int y) {
    sf::Event event{};
    event.type = type;
    if (type == sf::Event::MouseMoved) {
        event.mouseMove = {x, y};
    } else {
        event.mouseButton = {sf::Mouse::Left, x, y};
    }
    return event;
}

void Click(sf::Vector2f at) {
    const int x = static_cast<int>(at.x) + 97;
    const int y = static_cast<int>(at.y) + 48;
    Gui& gui = *GuiManager::Instance()->gui;
    gui.handleEvent(Mouse(sf::Event::MouseMoved, x, y));
    gui.handleEvent(Mouse(sf::Event::MouseButtonPressed, x, y));
    gui.handleEvent(Mouse(sf::Event::MouseButtonReleased, x, y));
}

std::vector<std::shared_ptr<ImageButton>> Buttons() {
    std::vector<std::shared_ptr<ImageButton>> buttons;
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        if (auto button = std::dynamic_pointer_cast<ImageButton>(widget)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

std::vector<sf::Vector2f> ButtonPlaces() {
    std::vector<sf::Vector2f> places;
    for (const auto& button : Buttons()) {
        places.push_back(button->getPosition());
    }
    return places;
}

const std::vector<sf::Vector2f> kMenuButtons = {{863.f, 450.f}, {863.f, 850.f}, {1686.f, 944.f}, {863.f, 650.f}};

class CreditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before any texture, so that the display outlives them (see UsePrivateDisplay).
        UsePrivateDisplay();
        PrepareMainMenu();
        for (const auto& [name, tags] : std::vector<std::pair<std::string, int>>{
                 {"Mainmenu", ObjectTag::Menu}, {"Jukebox", ObjectTag::Menu | ObjectTag::Level},
                 {"Player", ObjectTag::Level | ObjectTag::Player}}) {
            auto object = std::make_shared<GameObject>(name, tags);
            GameObjectManager::Instance()->Add(object);
        }
        states->currentState = states->mainMenuState;
        ASSERT_TRUE(states->currentState->Init());
    }

    std::vector<std::string> ActiveObjects() const {
        std::vector<std::string> active;
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            if (object->active) active.push_back(object->name);
        }
        return active;
    }

    GameStateManager* states = GameStateManager::Instance();
};

}  // namespace

TEST_F(CreditsTest, TheCreditsButtonOpensTheCreditsOverTheMenuPictureWithTheMusicOn) {
    ASSERT_EQ(ButtonPlaces(), kMenuButtons);

    Click(kMenuButtons[2]);

    EXPECT_EQ(states->GetCurrentStateName(), "CreditsState");
    EXPECT_EQ(ActiveObjects(), (std::vector<std::string>{"Mainmenu", "Jukebox"}));
    const auto& widgets = GuiManager::Instance()->gui->getWidgets();
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<CreditsPanel>(widgets[0].second));
    EXPECT_EQ(ButtonPlaces(), (std::vector<sf::Vector2f>{{863.f, 850.f}}));
}

TEST_F(CreditsTest, BackReturnsToAMenuWithExactlyItsButtons) {
    Click(kMenuButtons[2]);
    ASSERT_EQ(states->GetCurrentStateName(), "CreditsState");

    Click({863.f, 850.f});

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(GuiManager::Instance()->gui->getWidgets().size(), kMenuButtons.size());
    EXPECT_EQ(ButtonPlaces(), kMenuButtons);
}

TEST_F(CreditsTest, TheMenuButtonsNeitherOverlapNorLeaveTheScreen) {
    const sf::FloatRect screen(0.f, 0.f, 1920.f, 1080.f);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), kMenuButtons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const sf::FloatRect area(buttons[i]->getPosition(), buttons[i]->getSize());
        EXPECT_TRUE(screen.contains(area.left, area.top) &&
                    screen.contains(area.left + area.width - 1.f, area.top + area.height - 1.f))
            << area.left << ", " << area.top;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(area.intersects({buttons[j]->getPosition(), buttons[j]->getSize()}))
                << area.left << ", " << area.top;
        }
    }
}

TEST(CreditsPanel, NamesTheLibrariesWithTheirLicencesAndTheTools) {
    std::string text;
    for (const auto& line : CreditsPanel::Lines()) {
        text += line.text + "\n";
    }
    for (const char* named : {"SFML", "zlib/libpng", "rapidxml", "Boost Software Licence", "DejaVu", "Bitstream Vera",
                              "Tiled", "CMake"}) {
        EXPECT_NE(text.find(named), std::string::npos) << named;
    }
}
