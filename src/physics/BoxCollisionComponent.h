#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <cstdint>

#include "physics/CollisionComponent.h"

// An axis-aligned box. Built centred on the owner; from the first SetPosition
// on, its top-left corner is at the position given.
class BoxCollisionComponent : public CollisionComponent {
public:
    BoxCollisionComponent(bool disabled, sf::Vector2f size, std::shared_ptr<GameObject> owner,
                          std::shared_ptr<RigidBodyComponent> body);

    void SetPosition(const sf::Vector2f& position) override;
    void Move(const sf::Vector2f& displacement) override;
    std::shared_ptr<sf::FloatRect> GetRect() const;
    sf::RectangleShape GetShape() const;

    // How many times any box has changed place: the physics pass indexes the
    // blockers at rest once and looks again only when this count moves.
    static std::uint64_t Moves() { return moves; }

    sf::FloatRect rect;
    sf::RectangleShape shape;

private:
    void Place(float left, float top);

    static std::uint64_t moves;
};
