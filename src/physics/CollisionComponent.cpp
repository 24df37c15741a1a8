/*
 * Holds what colliders of every shape share, and decides how their debug outlines look from the
 * owner's tags.
 */
#include "physics/CollisionComponent.h"

#include <SFML/Graphics/Shape.hpp>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"

namespace {
// No object kind sets it; it only colours an outline.
const int kRedOutlineTag = 0x8;
const float kOutlineThickness = 1.f;
}

// Only the shapes' addresses are stored here, so a derived class may pass a member that is not
// constructed yet.
CollisionComponent::CollisionComponent(bool disabled, std::shared_ptr<GameObject> owner,
                                       std::shared_ptr<RigidBodyComponent> body, const Circle* circleShape,
                                       const sf::FloatRect* boxShape)
    : Component(std::move(owner)), body(body), disabled(disabled), circleShape(circleShape), boxShape(boxShape) {}

sf::Color CollisionComponent::OutlineColor() const {
    // Tested first: a player that also carries the red tag stays green.
    if (owner->tags & ObjectTag::Player) {
        return sf::Color::Green;
    }
    return owner->tags & kRedOutlineTag ? sf::Color::Red : sf::Color::Yellow;
}

void CollisionComponent::StyleOutline(sf::Shape& shape) {
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineThickness(kOutlineThickness);
}
