#include "states/PlayState.h"

#include "core/GuiManager.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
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
    BenchExtraPlayers();
    if (auto& gui = GuiManager::Instance()->gui) {
        gui->removeAllWidgets();
    }
    return true;
}

void PlayState::BenchExtraPlayers() const {
    // The options screen may lower the number of players after the level was built.
    const unsigned int players = SettingsManager::Instance()->players;
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (controller && static_cast<unsigned int>(controller->playerId) >= players) {
            player->active = false;
        }
    }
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
