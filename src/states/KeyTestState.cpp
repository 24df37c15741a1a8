#include "states/KeyTestState.h"

#include "assets/AssetManager.h"
#include "audio/AudioComponent.h"
#include "gui/Backdrop.h"
#include "gui/GuiManager.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "states/GameStateManager.h"
#include "states/KeyTestPanel.h"
#include "states/MenuButton.h"
#include "states/ScreenNames.h"

namespace {

const sf::Vector2f kBackPosition(863.f, 950.f);
// As dark as the options screen's veil: the caps must read clearly.
const sf::Color kVeil(8, 10, 18, 235);

void BackToOptions() {
    // Keys held as the screen is left (Escape among them) are not new presses on the options.
    InputManager::Instance()->TakeHeldKeysAsSeen();
    GameStateManager::Instance()->SwitchState(Screen::kOptions);
}

}  // namespace

bool KeyTestState::Init() {
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        object->active = object->GetComponent<AudioComponent>() != nullptr;
    }
    auto& gui = GuiManager::Instance()->gui;
    gui->removeAllWidgets();
    gui->add(std::make_shared<Backdrop>(kVeil));
    panel = std::make_shared<KeyTestPanel>(AssetManager::Instance()->font);
    panel->Show(InputManager::Instance()->ReadKeyboardInFocus());
    gui->add(panel, "key test");
    gui->add(MakeMenuButton("backTexture", kBackPosition, BackToOptions), "back");
    return true;
}

void KeyTestState::Update(float) {
    panel->Show(InputManager::Instance()->ReadKeyboardInFocus());
}
