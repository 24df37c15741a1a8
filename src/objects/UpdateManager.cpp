#include "objects/UpdateManager.h"

#include <algorithm>

#include "core/Debug.h"

namespace {
const std::size_t kReservedObjects = 5;
}

UpdateManager* UpdateManager::Instance() {
    static UpdateManager instance;
    return &instance;
}

UpdateManager::UpdateManager() {
    gameObjects.reserve(kReservedObjects);
    Debug::Log<UpdateManager>("Constructed", LogLevel::Info);
}

UpdateManager::~UpdateManager() {
    for (const auto& object : gameObjects) {
        object->ReleaseComponents();
    }
}

void UpdateManager::Add(std::shared_ptr<GameObject> object) {
    gameObjects.push_back(std::move(object));
}

void UpdateManager::Remove(const ObjectSet& owners) {
    gameObjects.erase(std::remove_if(gameObjects.begin(), gameObjects.end(),
                                     [&](const auto& object) { return owners.count(object.get()) != 0; }),
                      gameObjects.end());
}
