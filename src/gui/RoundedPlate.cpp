/*
 * Builds the plate as a single triangle fan: a vertex in the middle, then the rim clockwise
 * through four corner arcs, then the first rim point again. Each vertex takes its colour from its
 * height in the area.
 */
#include "gui/RoundedPlate.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough for corners of the boxes' radii to look round at 1:1.
const int kCornerSteps = 8;
const float kQuarterTurn = 1.5707963f;

// The difference is taken as an int, so it may be negative: from 200 to 100 at 0.25 gives 175.
sf::Uint8 Between(sf::Uint8 from, sf::Uint8 to, float t) {
    return static_cast<sf::Uint8>(std::lround(from + (to - from) * t));
}

sf::Color ColourAt(const sf::FloatRect& area, float y, sf::Color top, sf::Color bottom) {
    // A flat area would divide by zero, so it takes the top colour. The clamp keeps rounding
    // errors at the rim from pushing a channel out of range.
    const float t = area.height > 0.f ? std::clamp((y - area.top) / area.height, 0.f, 1.f) : 0.f;
    return {Between(top.r, bottom.r, t), Between(top.g, bottom.g, t), Between(top.b, bottom.b, t),
            Between(top.a, bottom.a, t)};
}

}  // namespace

sf::VertexArray RoundedPlate(const sf::FloatRect& area, float radius, sf::Color top, sf::Color bottom) {
    // Arcs may meet but not overlap: a radius of 30 on a 100x40 area becomes 20, and a negative
    // one gives square corners.
    const float r = std::clamp(radius, 0.f, std::min(area.width, area.height) / 2.f);
    // Each corner's centre, clockwise from the top-right, with the angle its arc starts at.
    const sf::Vector2f centres[] = {{area.left + area.width - r, area.top + r},
                                    {area.left + area.width - r, area.top + area.height - r},
                                    {area.left + r, area.top + area.height - r},
                                    {area.left + r, area.top + r}};
    sf::VertexArray fan(sf::TriangleFan);
    const sf::Vector2f middle(area.left + area.width / 2.f, area.top + area.height / 2.f);
    fan.append(sf::Vertex(middle, ColourAt(area, middle.y, top, bottom)));
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, minus a quarter turn is straight up, so the first arc runs from up
        // to right and the next starts where it ended.
        const float start = -kQuarterTurn + static_cast<float>(corner) * kQuarterTurn;
        for (int step = 0; step <= kCornerSteps; ++step) {
            const float angle = start + kQuarterTurn * static_cast<float>(step) / kCornerSteps;
            const sf::Vector2f point(centres[corner].x + r * std::cos(angle), centres[corner].y + r * std::sin(angle));
            fan.append(sf::Vertex(point, ColourAt(area, point.y, top, bottom)));
        }
    }
    // Closes the fan; without it the wedge between the last arc and the first would stay empty.
    fan.append(fan[1]);
    return fan;
}
