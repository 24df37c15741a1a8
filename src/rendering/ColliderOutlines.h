#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "rendering/ShapeBatch.h"

class RigidBodyComponent;

// Draws the outlines of rigid bodies' box and circle colliders (their own
// outline shapes; other collider kinds have none). A frame sends the outlines
// of a whole list as one draw; DrawEach draws one body a shape at a time.
// Both give the same picture. It keeps no reference to the bodies.
class ColliderOutlines {
public:
    static void DrawEach(const RigidBodyComponent& body, sf::RenderTarget& target);

    // The outlines of the bodies whose owner is active, in list order.
    void Draw(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies, sf::RenderTarget& target);

private:
    // Shape kind, width, height, point count, thickness.
    using ShapeKey = std::tuple<bool, float, float, std::size_t, float>;

    const ShapeBatch::Outline& OutlineOf(const sf::Shape& shape, const ShapeKey& key);

    ShapeBatch batch;
    // A collider's outline never changes shape, only place, so each shape's
    // outline is worked out once and then only moved.
    std::map<ShapeKey, ShapeBatch::Outline> outlines;
};
