#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class RigidBodyComponent;

// Draws the outlines of rigid bodies' box and circle colliders (their own
// outline shapes; other collider kinds have none). A frame sends the outlines
// of a whole list as one triangle strip; DrawEach draws one body a shape at a
// time. Both give the same picture. It keeps no reference to the bodies.
class ColliderOutlines {
public:
    static void DrawEach(const RigidBodyComponent& body, sf::RenderTarget& target);

    // The outlines of the bodies whose owner is active, in list order.
    void Draw(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies, sf::RenderTarget& target);

private:
    // Shape kind, width, height, point count, thickness.
    using ShapeKey = std::tuple<bool, float, float, std::size_t, float>;

    void Append(const sf::Shape& shape, const ShapeKey& key);
    const std::vector<sf::Vector2f>& LocalOutline(const sf::Shape& shape, const ShapeKey& key);

    std::vector<sf::Vertex> strip;
    // The target's view, as the card gets it.
    std::array<float, 16> projection{};
    // A collider's outline never changes shape, only place, so each shape's
    // outline is worked out once and then only moved.
    std::map<ShapeKey, std::vector<sf::Vector2f>> outlines;
};
