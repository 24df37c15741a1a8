#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <memory>

#include "objects/Component.h"

namespace sf { class Shape; }
class RigidBodyComponent;
struct Circle;

// One collision shape in world coordinates, owned by a rigid body that lists
// it and moves it. Shapes never rotate.
class CollisionComponent : public Component {
public:
    CollisionComponent(const CollisionComponent&) = delete;
    CollisionComponent& operator=(const CollisionComponent&) = delete;

    // Places the shape at position + offset.
    virtual void SetPosition(const sf::Vector2f& position) = 0;
    // Shifts the shape by the displacement its owner got.
    virtual void Move(const sf::Vector2f& displacement) = 0;
    // The collider's own shape, or null when it is of the other kind: what an
    // owner's tags imply about its colliders is never taken on trust.
    const Circle* AsCircle() const { return circleShape; }
    const sf::FloatRect* AsBox() const { return boxShape; }
    // The debug view's outline style, one for every kind: no fill, one pixel wide.
    static void StyleOutline(sf::Shape& shape);

    // Not owning: the body owns its colliders, not the other way round.
    std::weak_ptr<RigidBodyComponent> body;
    sf::Vector2f offset;
    // A disabled collider's overlaps are ignored altogether.
    const bool disabled;

protected:
    // Each kind passes its own shape, which it holds for its whole life.
    CollisionComponent(bool disabled, std::shared_ptr<GameObject> owner, std::shared_ptr<RigidBodyComponent> body,
                       const Circle* circleShape, const sf::FloatRect* boxShape);

    // Outline colour for the debug view, by the owner's kind.
    sf::Color OutlineColor() const;

private:
    const Circle* const circleShape;
    const sf::FloatRect* const boxShape;
};
