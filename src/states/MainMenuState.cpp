#include "states/MainMenuState.h"

#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"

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
    return true;
}
