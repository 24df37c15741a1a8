#include "states/PlayState.h"

#include "core/GuiManager.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/GameStateManager.h"

bool PlayState::Init() {
    const auto& objects = GameObjectManager::Instance()->gameObjects;
    for (const auto& object : objects) {
        object->active = false;
    }
    // Bullets stay off until a spawner fires them.
    for (const auto& object : objects) {
        if ((object->tags & (ObjectTag::Level | ObjectTag::Bullet)) == ObjectTag::Level) {
            object->Reset();
        }
    }
    if (auto& gui = GuiManager::Instance()->gui) {
        gui->removeAllWidgets();
    }
    return true;
}

void PlayState::Update(float) {
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        if (player->active) {
            gameOver = false;
            break;
        }
        gameOver = true;
    }
    if (gameOver) {
        GameStateManager::Instance()->SwitchState("MainMenuState");
    }
}
