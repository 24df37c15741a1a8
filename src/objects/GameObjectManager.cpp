/*
 * Registers objects in one full list and, by tag, in a player or bullet list that shares ownership
 * with it. Bullets are then handed out in rotation from their list.
 */
#include "objects/GameObjectManager.h"

#include <algorithm>

#include "core/Debug.h"
#include "objects/ObjectTag.h"

GameObjectManager* GameObjectManager::Instance() {
    static GameObjectManager instance;
    return &instance;
}

GameObjectManager::GameObjectManager() {
    Debug::Log<GameObjectManager>("Constructed", LogLevel::Info);
}

GameObjectManager::~GameObjectManager() {
    // Objects and components own each other, so dropping the lists alone would free neither.
    for (const auto& object : gameObjects) {
        object->ReleaseComponents();
    }
}

void GameObjectManager::Add(std::shared_ptr<GameObject> object) {
    gameObjects.push_back(object);
    // An object tagged both Player and Bullet is listed as a player only.
    if (object->tags & ObjectTag::Player) {
        players.push_back(object);
    } else if (object->tags & ObjectTag::Bullet) {
        bullets.push_back(object);
    }
}

void GameObjectManager::Remove(const ObjectSet& owners) {
    for (auto* list : {&gameObjects, &players, &bullets}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const auto& object) { return owners.count(object.get()) != 0; }),
                    list->end());
    }
}

std::vector<std::shared_ptr<GameObject>> GameObjectManager::GetPlayers() const {
    return players;
}

std::shared_ptr<GameObject> GameObjectManager::GetNextBullet() {
    // With three bullets the indices run 0, 1, 2, then 3 is out of range and becomes 0; a pool
    // shrunk by Remove restarts the same way.
    const unsigned int index = nextBullet < bullets.size() ? nextBullet : 0;
    nextBullet = index + 1;
    return bullets[index];
}
