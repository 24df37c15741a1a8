/*
 * Gives components defaults that do nothing, with Init reporting success.
 */
#include "objects/Component.h"

#include "objects/GameObject.h"

Component::Component(std::shared_ptr<GameObject> owner) : owner(std::move(owner)) {}

bool Component::Init() {
    return true;
}

void Component::Update(float) {}

void Component::Reset(sf::Vector2f) {}
