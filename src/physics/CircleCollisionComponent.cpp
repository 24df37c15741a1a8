#include "physics/CircleCollisionComponent.h"

#include "objects/GameObject.h"

namespace {
const float kOutlineThickness = 1.f;
const std::size_t kInitialPointCount = 30;
const std::size_t kOutlinePointCount = 40;
}  // namespace

CircleCollisionComponent::CircleCollisionComponent(bool disabled, std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> body, float radius)
    : CollisionComponent(disabled, std::move(owner), std::move(body), &circle, nullptr),
      shape(0.f, kInitialPointCount) {
    circle.position = this->owner->getPosition();
    circle.radius = radius;
    shape.setPosition(circle.position);
    shape.setOrigin(this->owner->getOrigin());
    shape.setRadius(radius);
    shape.setPointCount(kOutlinePointCount);
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineThickness(kOutlineThickness);
    shape.setOutlineColor(OutlineColor());
}

void CircleCollisionComponent::SetPosition(const sf::Vector2f& position) {
    circle.position = position + offset;
    shape.setPosition(circle.position);
}

void CircleCollisionComponent::Move(const sf::Vector2f& displacement) {
    circle.position += displacement;
    shape.move(displacement);
}

std::shared_ptr<Circle> CircleCollisionComponent::GetCircle() const {
    return std::make_shared<Circle>(circle);
}

sf::CircleShape CircleCollisionComponent::GetShape() const {
    return shape;
}
