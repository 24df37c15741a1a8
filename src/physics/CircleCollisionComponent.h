#pragma once

#include <SFML/Graphics/CircleShape.hpp>

#include "physics/Circle.h"
#include "physics/CollisionComponent.h"

// A circle whose reference point (the top-left of its bounding square) is
// placed at the position given.
class CircleCollisionComponent : public CollisionComponent {
public:
    CircleCollisionComponent(bool disabled, std::shared_ptr<GameObject> owner, std::shared_ptr<RigidBodyComponent> body,
                             float radius);

    // Where an object stands: the centre of its circle, or its position without one.
    static sf::Vector2f CentreOf(const GameObject& object);

    void SetPosition(const sf::Vector2f& position) override;
    void Move(const sf::Vector2f& displacement) override;
    std::shared_ptr<Circle> GetCircle() const;
    sf::CircleShape GetShape() const;
    // The debug outline, placed on the circle as it is now.
    const sf::CircleShape& Outline() const;

    Circle circle;

private:
    // Placed only when asked for: a physics step moves thousands of circles
    // and placing an outline dirties three more cache lines of each.
    mutable sf::CircleShape outline;
};
