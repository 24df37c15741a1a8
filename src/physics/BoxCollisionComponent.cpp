/*
 * Keeps a collision rectangle and a drawable outline, shifting both together whenever the box is
 * placed or moved. Both routes write the rectangle through Place, which counts real changes in a
 * total shared by all boxes. Writing to `rect` directly would leave that count, and whatever
 * relies on it, behind.
 */
#include "physics/BoxCollisionComponent.h"

#include <cstring>

#include "objects/GameObject.h"

std::uint64_t BoxCollisionComponent::moves = 0;

BoxCollisionComponent::BoxCollisionComponent(bool disabled, sf::Vector2f size, std::shared_ptr<GameObject> owner,
                                             std::shared_ptr<RigidBodyComponent> body)
    : CollisionComponent(disabled, std::move(owner), std::move(body), nullptr, &rect) {
    // The parameter was moved from above, so the owner is read through the member.
    const sf::Vector2f position = this->owner->getPosition();
    // An owner at (100, 50) with size 20 by 10 gives left 90 and top 45.
    rect = {position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y};
    shape.setSize({0.f, 0.f});
    shape.setPosition(position);
    shape.setOrigin(this->owner->getOrigin());
    shape.setSize(size);
    StyleOutline(shape);
    shape.setOutlineColor(OutlineColor());
}

void BoxCollisionComponent::SetPosition(const sf::Vector2f& position) {
    const sf::Vector2f placed = position + offset;
    Place(placed.x, placed.y);
    shape.setPosition(placed);
}

void BoxCollisionComponent::Move(const sf::Vector2f& displacement) {
    Place(rect.left + displacement.x, rect.top + displacement.y);
    shape.move(displacement);
}

void BoxCollisionComponent::Place(float left, float top) {
    // Compared bit for bit: a zero of the other sign, or a NaN, is a change too.
    const sf::FloatRect before = rect;
    rect.left = left;
    rect.top = top;
    // Placing a box where it already stands leaves the count alone.
    if (std::memcmp(&before, &rect, sizeof rect) != 0) {
        ++moves;
    }
}

std::shared_ptr<sf::FloatRect> BoxCollisionComponent::GetRect() const {
    // A copy: changing it does not move the box.
    return std::make_shared<sf::FloatRect>(rect);
}

sf::RectangleShape BoxCollisionComponent::GetShape() const {
    return shape;
}
