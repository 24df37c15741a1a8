#include "rendering/ColliderOutlines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "objects/GameObject.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"

namespace {

const bool kCircle = true;
const bool kBox = false;

sf::Vector2f UnitNormal(sf::Vector2f from, sf::Vector2f to) {
    sf::Vector2f normal(from.y - to.y, to.x - from.x);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    if (length != 0.f) {
        normal /= length;
    }
    return normal;
}

// A lone shape is placed by the graphics card: its corners are multiplied by
// the view's projection times the shape's transform. Moving the corners on the
// processor first and projecting them afterwards rounds differently, and a few
// outline pixels of two thousand bullets land one pixel off. So the outlines
// are sent already projected, worked out in the card's own order, and drawn
// through a view that leaves them as they are.

// A 4 x 4 matrix in OpenGL's column-major order.
using Matrix = std::array<float, 16>;

Matrix ToMatrix(const float* values) {
    Matrix matrix;
    std::copy(values, values + 16, matrix.begin());
    return matrix;
}

// The product as OpenGL forms it: each element a sum taken left to right.
Matrix Product(const Matrix& left, const Matrix& right) {
    Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = left[row] * right[column * 4];
            for (int k = 1; k < 4; ++k) {
                sum += left[k * 4 + row] * right[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

// Where the matrix takes a point of the plane, as the card works it out.
sf::Vector2f ClipPosition(const Matrix& matrix, sf::Vector2f point) {
    const auto row = [&](int r) {
        float sum = matrix[r] * point.x;
        sum += matrix[4 + r] * point.y;
        sum += matrix[8 + r] * 0.f;
        sum += matrix[12 + r];
        return sum;
    };
    return {row(0), row(1)};
}

float Dot(sf::Vector2f a, sf::Vector2f b) {
    return a.x * b.x + a.y * b.y;
}

// The centre of the box around the shape's points, which tells inside from outside.
sf::Vector2f InsideCentre(const std::vector<sf::Vector2f>& points) {
    sf::Vector2f low = points.front();
    sf::Vector2f high = low;
    for (const sf::Vector2f& point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    const float width = high.x - low.x;
    const float height = high.y - low.y;
    return {low.x + width / 2, low.y + height / 2};
}

}  // namespace

void ColliderOutlines::DrawEach(const RigidBodyComponent& body, sf::RenderTarget& target) {
    for (const auto& collider : body.colliders) {
        if (const auto* box = dynamic_cast<const BoxCollisionComponent*>(collider.get())) {
            target.draw(box->GetShape());
        } else if (const auto* circle = dynamic_cast<const CircleCollisionComponent*>(collider.get())) {
            target.draw(circle->GetShape());
        }
    }
}

void ColliderOutlines::Draw(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies,
                            sf::RenderTarget& target) {
    strip.clear();
    projection = ToMatrix(target.getView().getTransform().getMatrix());
    for (const auto& body : bodies) {
        if (!body->owner->active) {
            continue;
        }
        for (const auto& collider : body->colliders) {
            if (const auto* box = dynamic_cast<const BoxCollisionComponent*>(collider.get())) {
                const sf::Vector2f size = box->shape.getSize();
                Append(box->shape, {kBox, size.x, size.y, box->shape.getPointCount(),
                                    box->shape.getOutlineThickness()});
            } else if (const auto* circle = dynamic_cast<const CircleCollisionComponent*>(collider.get())) {
                const float radius = circle->shape.getRadius();
                Append(circle->shape, {kCircle, radius, radius, circle->shape.getPointCount(),
                                       circle->shape.getOutlineThickness()});
            }
        }
    }
    if (!strip.empty()) {
        const sf::View view = target.getView();
        // Projects (x, y) to itself: scale 1, no shift.
        sf::View clipSpace(sf::FloatRect(-1.f, 1.f, 2.f, -2.f));
        clipSpace.setViewport(view.getViewport());
        target.setView(clipSpace);
        target.draw(strip.data(), strip.size(), sf::TriangleStrip);
        target.setView(view);
    }
}

void ColliderOutlines::Append(const sf::Shape& shape, const ShapeKey& key) {
    const std::vector<sf::Vector2f>& outline = LocalOutline(shape, key);
    if (outline.empty()) {
        return;
    }
    const Matrix transform = Product(projection, ToMatrix(shape.getTransform().getMatrix()));
    const sf::Color colour = shape.getOutlineColor();
    const sf::Vertex first(ClipPosition(transform, outline.front()), colour);
    if (!strip.empty()) {
        // Two repeated corners join this outline to the last one by triangles
        // of no area, which cover no pixel.
        strip.push_back(strip.back());
        strip.push_back(first);
    }
    for (const sf::Vector2f& point : outline) {
        strip.emplace_back(ClipPosition(transform, point), colour);
    }
}

// The strip a shape outlines itself with, in its own coordinates: for each
// corner, the corner and the corner pushed out by the thickness along the
// mean of its two edges' normals; the first pair again at the end to close it.
const std::vector<sf::Vector2f>& ColliderOutlines::LocalOutline(const sf::Shape& shape, const ShapeKey& key) {
    const auto known = outlines.find(key);
    if (known != outlines.end()) {
        return known->second;
    }
    std::vector<sf::Vector2f>& outline = outlines[key];
    const std::size_t count = shape.getPointCount();
    if (count < 3 || shape.getOutlineThickness() == 0.f) {
        return outline;
    }
    std::vector<sf::Vector2f> points;
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(shape.getPoint(i));
    }
    const sf::Vector2f centre = InsideCentre(points);
    const float thickness = shape.getOutlineThickness();
    for (std::size_t i = 0; i < count; ++i) {
        const sf::Vector2f previous = points[(i + count - 1) % count];
        const sf::Vector2f corner = points[i];
        const sf::Vector2f next = points[(i + 1) % count];
        sf::Vector2f before = UnitNormal(previous, corner);
        sf::Vector2f after = UnitNormal(corner, next);
        if (Dot(before, centre - corner) > 0) {
            before = -before;
        }
        if (Dot(after, centre - corner) > 0) {
            after = -after;
        }
        const float factor = 1.f + (before.x * after.x + before.y * after.y);
        const sf::Vector2f normal = (before + after) / factor;
        outline.push_back(corner);
        outline.push_back(corner + normal * thickness);
    }
    outline.push_back(outline[0]);
    outline.push_back(outline[1]);
    return outline;
}
