#pragma once

#include <memory>
#include <vector>

#include "objects/GameObject.h"

// Every object the game has built, with ready-made lists of the players and of
// the bullet pool. Objects leave it only with the level they belong to.
class GameObjectManager {
public:
    static GameObjectManager* Instance();
    // Releases every registered object's components (see GameObject::ReleaseComponents).
    ~GameObjectManager();

    void Add(std::shared_ptr<GameObject> object);
    // Takes the objects out of every list.
    void Remove(const ObjectSet& owners);
    // A copy of the list; the objects in it are shared.
    std::vector<std::shared_ptr<GameObject>> GetPlayers() const;
    // The pool's bullets in turn, wrapping after the last. The pool must not be empty.
    std::shared_ptr<GameObject> GetNextBullet();

    std::vector<std::shared_ptr<GameObject>> gameObjects;
    std::vector<std::shared_ptr<GameObject>> players;
    std::vector<std::shared_ptr<GameObject>> bullets;
    unsigned int nextBullet = 0;

private:
    GameObjectManager();
};
