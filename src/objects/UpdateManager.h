#pragma once

#include <memory>
#include <vector>

#include "objects/GameObject.h"

// The objects whose components the frame loop updates, in registration order.
class UpdateManager {
public:
    static UpdateManager* Instance();
    // Releases every listed object's components (see GameObject::ReleaseComponents).
    ~UpdateManager();

    void Add(std::shared_ptr<GameObject> object);
    void Remove(const ObjectSet& owners);

    std::vector<std::shared_ptr<GameObject>> gameObjects;

private:
    UpdateManager();
};
