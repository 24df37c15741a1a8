#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <memory>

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
    // Built and placed only when asked for: a physics step moves thousands of
    // circles and placing an outline dirties three more cache lines of each,
    // and a built outline's points (2.5 KB) would stand between one bullet's
    // parts and the next's, which the frame's walks read one after another.
    mutable std::unique_ptr<sf::CircleShape> outline;
    // As the owner stood when the collider was made.
    sf::Vector2f outlineOrigin;
    sf::Color outlineColor;
};
