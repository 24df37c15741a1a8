/*
 * Keeps the direction and speed at construction, but rigidBody stays null until Init looks it up
 * on the owner.
 */
#include "gameplay/ControllerComponent.h"

#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"

ControllerComponent::ControllerComponent(std::shared_ptr<GameObject> owner, float speed, sf::Vector2f direction)
    : Component(std::move(owner)), direction(direction), speed(speed) {}

bool ControllerComponent::Init() {
    rigidBody = owner->GetComponent<RigidBodyComponent>();
    return true;
}
