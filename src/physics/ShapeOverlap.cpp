/*
 * Tests circles against circles and boxes by comparing squared distances; a distance exactly at
 * the limit is no hit.
 */
#include "physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace {

// The position is the corner of the circle's bounding square, so the centre lies one radius in on
// both axes.
sf::Vector2f Centre(const Circle& circle) {
    return circle.position + sf::Vector2f(circle.radius, circle.radius);
}

float LengthSquared(sf::Vector2f v) {
    return v.x * v.x + v.y * v.y;
}

// Clamps to the span: with start 10 and length 20, 5 gives 10, 15 stays 15 and 50 gives 30.
float ClosestOnSpan(float start, float length, float value) {
    return start > value ? start : std::min(start + length, value);
}

}  // namespace

ShapeHit TestCircleCircle(const Circle& a, const Circle& b) {
    const sf::Vector2f d = Centre(b) - Centre(a);
    const float contactSquared = a.radius * a.radius + b.radius * b.radius;
    ShapeHit result;
    result.hit = contactSquared > LengthSquared(d);
    if (result.hit) {
        result.penetration = std::sqrt(contactSquared) - std::sqrt(LengthSquared(d));
    }
    return result;
}

ShapeHit TestCircleBox(const Circle& circle, const sf::FloatRect& box) {
    const sf::Vector2f centre = Centre(circle);
    const sf::Vector2f closest(ClosestOnSpan(box.left, box.width, centre.x),
                               ClosestOnSpan(box.top, box.height, centre.y));
    const sf::Vector2f d = centre - closest;
    ShapeHit result;
    result.hit = circle.radius * circle.radius > LengthSquared(d);
    // The axis with the larger gap wins, a tie going to x: radius 6 and d (3, -4) give normal (0,
    // -1) and penetration 1.
    if (d.y * d.y > d.x * d.x) {
        result.normal = {0.f, d.y > 0.f ? 1.f : -1.f};
    } else {
        result.normal = {d.x > 0.f ? 1.f : -1.f, 0.f};
    }
    result.penetration = circle.radius - std::sqrt(LengthSquared(d));
    return result;
}
