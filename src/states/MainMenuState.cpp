#include "states/MainMenuState.h"

#include <SFML/Graphics/Color.hpp>
#include <functional>
#include <memory>
#include <string>

#include "assets/AssetManager.h"
#include "core/Game.h"
#include "core/GuiManager.h"
#include "gui/ImageButton.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/GameStateManager.h"

namespace {

// Laid out for the 1920 x 1080 field the menu picture fills: a left edge of
// 863 centres the buttons on x = 960.
const float kButtonLeft = 863.f;
const float kPlayTop = 450.f;
const float kQuitTop = 850.f;
const float kButtonWidth = 194.f;
const float kButtonHeight = 96.f;

// Only the two pictures show: every border is transparent.
std::shared_ptr<ImageButton> MakeButton(const std::string& textureName, float top, std::function<void()> onPress) {
    AssetManager* assets = AssetManager::Instance();
    auto button = ImageButton::create();
    button->setTexture(assets->GetGuiTexture(textureName));
    button->setTextureHover(assets->GetGuiTexture(textureName + "Hover"));
    button->setBorderColor(sf::Color::Transparent);
    button->setBorderColorHover(sf::Color::Transparent);
    button->setBorderColorDown(sf::Color::Transparent);
    button->setPosition(kButtonLeft, top);
    button->setSize(kButtonWidth, kButtonHeight);
    button->onPress(std::move(onPress));
    return button;
}

// The handlers look the manager up when they run and capture nothing. Play
// removes every widget, this button included, from inside its own handler;
// the GUI keeps the button alive until the handler returns.
void StartPlay() {
    GameStateManager::Instance()->SwitchState("PlayState");
}

void Quit() {
    GameStateManager::Instance()->game->window.close();
}

}  // namespace

bool MainMenuState::Init() {
    const auto& objects = GameObjectManager::Instance()->gameObjects;
    for (const auto& object : objects) {
        object->active = false;
    }
    for (const auto& object : objects) {
        if (object->tags & ObjectTag::Menu) {
            object->active = true;
        }
    }
    auto& gui = GuiManager::Instance()->gui;
    gui->removeAllWidgets();
    auto play = MakeButton("playTexture", kPlayTop, StartPlay);
    auto quit = MakeButton("quitTexture", kQuitTop, Quit);
    gui->add(play, "");
    gui->add(quit, "");
    return true;
}
