#include "rendering/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace {

const std::size_t kCornersASprite = 4;

// Where a sprite's corner lands: moved by the same transform the target
// applies to a lone sprite, so each corner lands on exactly the same point.
// An unturned, unscaled sprite's transform only shifts it, so its corners are
// worked out from its place alone, in the same float operations the full
// transform would do.
class CornerPlacer {
public:
    explicit CornerPlacer(const sf::Sprite& sprite)
        : sprite(sprite),
          shiftOnly(sprite.getRotation() == 0.f && sprite.getScale() == sf::Vector2f(1.f, 1.f)),
          shift(sprite.getPosition() - sprite.getOrigin()) {}

    sf::Vector2f operator()(float x, float y) const {
        return shiftOnly ? sf::Vector2f(x + shift.x, y + shift.y) : sprite.getTransform().transformPoint(x, y);
    }

private:
    const sf::Sprite& sprite;
    const bool shiftOnly;
    const sf::Vector2f shift;
};

}  // namespace

void SpriteBatch::AppendCorners(const sf::Sprite& sprite, std::vector<sf::Vertex>& vertices, float texelInset) {
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const float insetX = std::copysign(texelInset, static_cast<float>(rect.width));
    const float insetY = std::copysign(texelInset, static_cast<float>(rect.height));
    const float left = static_cast<float>(rect.left) + insetX;
    const float right = static_cast<float>(rect.left + rect.width) - insetX;
    const float top = static_cast<float>(rect.top) + insetY;
    const float bottom = static_cast<float>(rect.top + rect.height) - insetY;
    const CornerPlacer place(sprite);
    const sf::Color colour = sprite.getColor();
    // A lone sprite is a strip cut along its bottom-left to top-right
    // diagonal. A quad that starts at the bottom-left corner is cut into the
    // very same two triangles, and costs the renderer four corners instead of six.
    vertices.insert(vertices.end(), {
                                        sf::Vertex(place(0.f, bounds.height), colour, {left, bottom}),
                                        sf::Vertex(place(0.f, 0.f), colour, {left, top}),
                                        sf::Vertex(place(bounds.width, 0.f), colour, {right, top}),
                                        sf::Vertex(place(bounds.width, bounds.height), colour, {right, bottom}),
                                    });
}

void SpriteBatch::Begin(sf::RenderTarget& newTarget) {
    target = &newTarget;
    texture = nullptr;
    vertices.clear();
    shapesPending = false;
}

void SpriteBatch::Add(const sf::Sprite& sprite) {
    FlushShapes();
    if (sprite.getTexture() != texture) {
        FlushSprites();
        texture = sprite.getTexture();
    }
    AppendCorners(sprite, vertices);
}

void SpriteBatch::AddBuilt(const sf::Texture* builtTexture, const std::vector<sf::Vertex>& quads) {
    Flush();
    if (quads.empty()) {
        return;
    }
    sf::RenderStates states;
    states.texture = builtTexture;
    target->draw(quads.data(), quads.size(), sf::Quads, states);
}

ShapeBatch& SpriteBatch::Shapes() {
    FlushSprites();
    if (!shapesPending) {
        shapes.Begin(*target);
        shapesPending = true;
    }
    return shapes;
}

void SpriteBatch::Flush() {
    FlushSprites();
    FlushShapes();
}

void SpriteBatch::FlushSprites() {
    if (vertices.empty()) {
        return;
    }
    sf::RenderStates states;
    states.texture = texture;
    const bool longRun = vertices.size() > kCornersASprite * kLongRunSprites;
    const std::size_t piece =
        kCornersASprite * (longRun ? kMostSpritesPerDrawInALongRun : kMostSpritesPerDraw);
    for (std::size_t first = 0; first < vertices.size(); first += piece) {
        const std::size_t count = std::min(piece, vertices.size() - first);
        target->draw(vertices.data() + first, count, sf::Quads, states);
    }
    vertices.clear();
}

void SpriteBatch::FlushShapes() {
    if (shapesPending) {
        shapes.Draw(*target);
        shapesPending = false;
    }
}
