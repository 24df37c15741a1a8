#include "rendering/SpriteBatch.h"

#include <cmath>

void SpriteBatch::AppendCorners(const sf::Sprite& sprite, std::vector<sf::Vertex>& vertices, float texelInset) {
    // The corners and texture coordinates a sprite draws itself with, moved
    // by the same transform the target applies to a lone sprite, so each
    // corner lands on exactly the same point.
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const float insetX = std::copysign(texelInset, static_cast<float>(rect.width));
    const float insetY = std::copysign(texelInset, static_cast<float>(rect.height));
    const float left = static_cast<float>(rect.left) + insetX;
    const float right = static_cast<float>(rect.left + rect.width) - insetX;
    const float top = static_cast<float>(rect.top) + insetY;
    const float bottom = static_cast<float>(rect.top + rect.height) - insetY;
    const sf::Transform& transform = sprite.getTransform();
    const sf::Color colour = sprite.getColor();
    const sf::Vertex topLeft(transform.transformPoint(0.f, 0.f), colour, {left, top});
    const sf::Vertex bottomLeft(transform.transformPoint(0.f, bounds.height), colour, {left, bottom});
    const sf::Vertex topRight(transform.transformPoint(bounds.width, 0.f), colour, {right, top});
    const sf::Vertex bottomRight(transform.transformPoint(bounds.width, bounds.height), colour, {right, bottom});
    // The two triangles of the sprite's own strip, in the strip's order.
    vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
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

void SpriteBatch::AddBuilt(const sf::Texture* builtTexture, const std::vector<sf::Vertex>& triangles) {
    Flush();
    if (triangles.empty()) {
        return;
    }
    sf::RenderStates states;
    states.texture = builtTexture;
    target->draw(triangles.data(), triangles.size(), sf::Triangles, states);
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
    target->draw(vertices.data(), vertices.size(), sf::Triangles, states);
    vertices.clear();
}

void SpriteBatch::FlushShapes() {
    if (shapesPending) {
        shapes.Draw(*target);
        shapesPending = false;
    }
}
