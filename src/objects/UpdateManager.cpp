/*
 * Keeps the update list in step with a bitmap of places that may hold active objects. Each
 * object's flag stores its first place in the list, and `repeats` links that place to any later
 * ones, so one switch-on can wake them all. Adding extends these records, while removal shifts
 * places and so rebuilds them.
 */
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
    // An object that outlives the list must not tell it anything.
    for (const auto& object : gameObjects) {
        object->active.listedAt = ActiveFlag::kUnlisted;
        object->ReleaseComponents();
    }
}

void UpdateManager::Add(std::shared_ptr<GameObject> object) {
    const int place = static_cast<int>(gameObjects.size());
    if (object->active.listedAt == ActiveFlag::kUnlisted) {
        object->active.listedAt = place;
    } else {
        // An object listed at 2 and again at 7 keeps listedAt 2 and gains the pair (2, 7).
        repeats.emplace_back(object->active.listedAt, place);
    }
    gameObjects.push_back(std::move(object));
    // One word more than the full ones, so a place always has its bit: 64 objects get two words,
    // and place 64 falls in the second.
    awake.resize(gameObjects.size() / kWordBits + 1);
    if (gameObjects.back()->active) {
        Awaken(static_cast<std::size_t>(place));
    }
}

void UpdateManager::Remove(const ObjectSet& owners) {
    const auto leaving = [&](const auto& object) { return owners.count(object.get()) != 0; };
    // Done before the erase, since Renumber reaches only the objects that stay.
    for (const auto& object : gameObjects) {
        if (leaving(object)) {
            object->active.listedAt = ActiveFlag::kUnlisted;
        }
    }
    gameObjects.erase(std::remove_if(gameObjects.begin(), gameObjects.end(), leaving), gameObjects.end());
    Renumber();
}

void UpdateManager::Renumber() {
    // Old places are wiped first, so that in the loop below a flag already numbered can only mean
    // an earlier listing of the same object.
    for (const auto& object : gameObjects) {
        object->active.listedAt = ActiveFlag::kUnlisted;
    }
    repeats.clear();
    awake.assign(gameObjects.size() / kWordBits + 1, Word{0});
    for (std::size_t place = 0; place < gameObjects.size(); ++place) {
        ActiveFlag& flag = gameObjects[place]->active;
        if (flag.listedAt == ActiveFlag::kUnlisted) {
            flag.listedAt = static_cast<int>(place);
        } else {
            repeats.emplace_back(flag.listedAt, static_cast<int>(place));
        }
        if (flag) {
            Awaken(place);
        }
    }
}

void UpdateManager::Update(float deltaTime) {
    ForEachActive([deltaTime](GameObject& object) {
        for (const auto& component : object.components) {
            component->Update(deltaTime);
        }
    });
}

void UpdateManager::SwitchedOn(int place) {
    Awaken(static_cast<std::size_t>(place));
    // The flag knows only the first place; without this the later listings would stay asleep.
    for (const auto& [first, later] : repeats) {
        if (first == place) {
            Awaken(static_cast<std::size_t>(later));
        }
    }
}

void UpdateManager::Awaken(std::size_t place) {
    // Place 70 is bit 6 of word 1.
    awake[place / kWordBits] |= Word{1} << (place % kWordBits);
}

