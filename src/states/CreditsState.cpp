#include "states/CreditsState.h"

#include "assets/AssetManager.h"
#include "gui/GuiManager.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/CreditsPanel.h"
#include "states/GameStateManager.h"
#include "states/MenuButton.h"
#include "states/ScreenNames.h"

namespace {

// Where the menu's quit button stands, under the credits text.
const sf::Vector2f kBackPosition(863.f, 850.f);

// Looks the manager up when it runs; the menu's entry removes this button
// from inside its own handler, and the GUI keeps it alive until it returns.
void BackToMenu() {
    GameStateManager::Instance()->SwitchState(Screen::kMainMenu);
}

}  // namespace

bool CreditsState::Init() {
    // The menu's own objects stay: its picture behind the text, and the music.
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        object->active = (object->tags & ObjectTag::Menu) != 0;
    }
    auto& gui = GuiManager::Instance()->gui;
    gui->removeAllWidgets();
    gui->add(std::make_shared<CreditsPanel>(AssetManager::Instance()->font), "");
    gui->add(MakeMenuButton("backTexture", kBackPosition, BackToMenu), "");
    return true;
}
