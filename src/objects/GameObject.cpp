/*
 * Builds an object, then passes start-up and reset to its components in the order they were added.
 */
#include "objects/GameObject.h"

namespace {
const std::size_t kReservedComponents = 5;
int nextObjectId = 0;
}  // namespace

GameObject::GameObject(std::string name, int tags) : id(nextObjectId++), tags(tags), name(std::move(name)) {
    components.reserve(kReservedComponents);
}

GameObject::GameObject(std::string name, int tags, sf::Vector2f position) : GameObject(std::move(name), tags) {
    startPosition = position;
    setPosition(position);
}

void GameObject::AddComponent(std::shared_ptr<Component> component) {
    components.push_back(std::move(component));
}

bool GameObject::InitComponents() {
    for (const auto& component : components) {
        if (!component->Init()) {
            return false;
        }
    }
    return true;
}

void GameObject::Reset() {
    active = true;
    // An object built without a position has startPosition (0, 0) and goes there.
    setPosition(startPosition);
    setRotation(0.f);
    // The owner is already active, in place and unrotated when each component resets.
    for (const auto& component : components) {
        component->Reset(startPosition);
    }
}

void GameObject::ReleaseComponents() {
    components.clear();
}
