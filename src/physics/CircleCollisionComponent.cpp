/*
 * Keeps one circle in world pixels that is placed and shifted by plain arithmetic, and makes a
 * drawable outline of it only on request. The outline starts as a copy of a template shared by all
 * circles of that radius, then takes the origin and colour saved at construction. Its position is
 * set again on each request, so moving the circle never has to touch it.
 */
#include "physics/CircleCollisionComponent.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "objects/GameObject.h"

namespace {
const std::size_t kInitialPointCount = 30;
const std::size_t kOutlinePointCount = 40;

// Each setter of a circle shape recomputes all its points and its outline, and
// the bullet pool builds thousands of circles of one radius: the outline of
// each radius (by its exact bits) is built once, setter by setter, and copied.
const sf::CircleShape& OutlineOfRadius(float radius) {
    static std::unordered_map<std::uint32_t, sf::CircleShape> outlines;
    std::uint32_t bits;
    // Keyed by bits, a NaN radius finds its entry again, which comparing floats would never do.
    std::memcpy(&bits, &radius, sizeof bits);
    auto found = outlines.find(bits);
    if (found == outlines.end()) {
        sf::CircleShape outline(0.f, kInitialPointCount);
        outline.setRadius(radius);
        outline.setPointCount(kOutlinePointCount);
        CollisionComponent::StyleOutline(outline);
        found = outlines.emplace(bits, outline).first;
    }
    return found->second;
}

}  // namespace

// The parameter `owner` is empty once moved into the base, hence `this->owner` from there on.
CircleCollisionComponent::CircleCollisionComponent(bool disabled, std::shared_ptr<GameObject> owner,
                                                   std::shared_ptr<RigidBodyComponent> body, float radius)
    : CollisionComponent(disabled, std::move(owner), std::move(body), &circle, nullptr),
      outlineOrigin(this->owner->getOrigin()),
      outlineColor(OutlineColor()) {
    circle.position = this->owner->getPosition();
    circle.radius = radius;
}

void CircleCollisionComponent::SetPosition(const sf::Vector2f& position) {
    // Position (100, 50) with offset (-8, -8) gives (92, 42); Move shifts that result, so the
    // offset is not added twice.
    circle.position = position + offset;
}

void CircleCollisionComponent::Move(const sf::Vector2f& displacement) {
    circle.position += displacement;
}

std::shared_ptr<Circle> CircleCollisionComponent::GetCircle() const {
    return std::make_shared<Circle>(circle);
}

sf::CircleShape CircleCollisionComponent::GetShape() const {
    return Outline();
}

const sf::CircleShape& CircleCollisionComponent::Outline() const {
    if (!outline) {
        // The radius is read on the first request only, the position on every one.
        outline = std::make_unique<sf::CircleShape>(OutlineOfRadius(circle.radius));
        outline->setOrigin(outlineOrigin);
        outline->setOutlineColor(outlineColor);
    }
    outline->setPosition(circle.position);
    return *outline;
}

sf::Vector2f CircleCollisionComponent::CentreOf(const GameObject& object) {
    if (const auto circle = object.GetComponent<CircleCollisionComponent>()) {
        // Position (10, 20) with radius 5 gives the centre (15, 25).
        return circle->circle.position + sf::Vector2f(circle->circle.radius, circle->circle.radius);
    }
    return object.getPosition();
}
