#include "rendering/ShapeBatch.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>

namespace {

using Matrix = std::array<float, 16>;

// A lone shape is placed by the graphics card: its corners are multiplied by
// the view's projection times the shape's transform. Moving the corners on the
// processor first and projecting them afterwards rounds differently, and a few
// outline pixels of two thousand bullets land one pixel off. So batched shapes
// are sent already projected, worked out in the card's own order, and drawn
// through a view that leaves them as they are.

Matrix ToMatrix(const float* values) {
    Matrix matrix;
    std::copy(values, values + matrix.size(), matrix.begin());
    return matrix;
}

// The product as OpenGL forms it (column-major): each element a sum taken left to right.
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

sf::Vector2f UnitNormal(sf::Vector2f from, sf::Vector2f to) {
    sf::Vector2f normal(from.y - to.y, to.x - from.x);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    if (length != 0.f) {
        normal /= length;
    }
    return normal;
}

float Dot(sf::Vector2f a, sf::Vector2f b) {
    return a.x * b.x + a.y * b.y;
}

std::vector<sf::Vector2f> PointsOf(const sf::Shape& shape) {
    std::vector<sf::Vector2f> points;
    for (std::size_t i = 0; i < shape.getPointCount(); ++i) {
        points.push_back(shape.getPoint(i));
    }
    return points;
}

// The centre of the box around the shape's points: the hub of its fill, and
// what tells inside from outside.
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

// A shape with fewer than three corners draws nothing.
const std::size_t kFewestCorners = 3;

}  // namespace

// The strip a shape outlines itself with: for each corner, the corner and the
// corner pushed out by the thickness along the mean of its two edges'
// normals; the first pair again at the end to close it.
ShapeBatch::Outline ShapeBatch::OutlineOf(const sf::Shape& shape) {
    Outline outline;
    const std::size_t count = shape.getPointCount();
    if (count < kFewestCorners || shape.getOutlineThickness() == 0.f) {
        return outline;
    }
    const std::vector<sf::Vector2f> points = PointsOf(shape);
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

void ShapeBatch::Begin(const sf::RenderTarget& target) {
    fills.clear();
    outlines.clear();
    projection = ToMatrix(target.getView().getTransform().getMatrix());
}

// The shape's own fan about its centre, as separate triangles.
void ShapeBatch::AddFill(const sf::Shape& shape) {
    if (shape.getPointCount() < kFewestCorners) {
        return;
    }
    const Matrix transform = Product(projection, ToMatrix(shape.getTransform().getMatrix()));
    const sf::Color colour = shape.getFillColor();
    const std::vector<sf::Vector2f> points = PointsOf(shape);
    const sf::Vertex hub(ClipPosition(transform, InsideCentre(points)), colour);
    for (std::size_t i = 0; i < points.size(); ++i) {
        fills.push_back(hub);
        fills.emplace_back(ClipPosition(transform, points[i]), colour);
        fills.emplace_back(ClipPosition(transform, points[(i + 1) % points.size()]), colour);
    }
}

void ShapeBatch::AddOutline(const sf::Shape& shape, const Outline& outline) {
    if (outline.empty()) {
        return;
    }
    const Matrix transform = Product(projection, ToMatrix(shape.getTransform().getMatrix()));
    const sf::Color colour = shape.getOutlineColor();
    const sf::Vertex first(ClipPosition(transform, outline.front()), colour);
    if (!outlines.empty()) {
        // Two repeated corners join this outline to the last one by triangles
        // of no area, which cover no pixel.
        outlines.push_back(outlines.back());
        outlines.push_back(first);
    }
    for (const sf::Vector2f& point : outline) {
        outlines.emplace_back(ClipPosition(transform, point), colour);
    }
}

// The strip's triangles one by one, each with its corners in the order the
// strip hands them to the card (every second one turned back), so each covers
// the same pixels.
void ShapeBatch::AddOutlineInTurn(const sf::Shape& shape, const Outline& outline) {
    const Matrix transform = Product(projection, ToMatrix(shape.getTransform().getMatrix()));
    const sf::Color colour = shape.getOutlineColor();
    for (std::size_t i = 0; i + 2 < outline.size(); ++i) {
        const bool even = i % 2 == 0;
        fills.emplace_back(ClipPosition(transform, outline[even ? i : i + 1]), colour);
        fills.emplace_back(ClipPosition(transform, outline[even ? i + 1 : i]), colour);
        fills.emplace_back(ClipPosition(transform, outline[i + 2]), colour);
    }
}

void ShapeBatch::Draw(sf::RenderTarget& target) {
    if (fills.empty() && outlines.empty()) {
        return;
    }
    const sf::View view = target.getView();
    // Projects (x, y) to itself: scale 1, no shift.
    sf::View clipSpace(sf::FloatRect(-1.f, 1.f, 2.f, -2.f));
    clipSpace.setViewport(view.getViewport());
    target.setView(clipSpace);
    if (!fills.empty()) {
        target.draw(fills.data(), fills.size(), sf::Triangles);
    }
    if (!outlines.empty()) {
        target.draw(outlines.data(), outlines.size(), sf::TriangleStrip);
    }
    target.setView(view);
}
