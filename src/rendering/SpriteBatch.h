#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <vector>

#include "rendering/ShapeBatch.h"

// Sends runs of consecutive sprites that share a texture to the target as one
// list of quads each, and runs of consecutive shapes as one draw, in the
// order they were added, so the picture is the one drawing each on its own
// gives. It refers to the sprites' textures until Flush; the caller keeps
// them alive. Its vertex stores are kept from one frame to the next, so a
// frame allocates nothing once they have grown.
class SpriteBatch {
public:
    // The software renderer's cost a sprite grows with the length of a draw
    // past a few hundred sprites, so a longer run goes out in pieces of this
    // many, each piece still one draw.
    static constexpr std::size_t kMostSpritesPerDraw = 512;
    // A run longer than the shipped pool's bullets (which keeps a frame in a
    // few draws) goes out in shorter pieces, cheaper a sprite still: it takes
    // dozens of draws whichever the size.
    static constexpr std::size_t kLongRunSprites = 4 * kMostSpritesPerDraw;
    static constexpr std::size_t kMostSpritesPerDrawInALongRun = 256;

    // The quad of the two triangles a sprite draws itself with, appended to
    // `vertices`. A `texelInset` pulls the texture corners that many texels
    // in on every side, towards the middle of the sprite's rectangle.
    static void AppendCorners(const sf::Sprite& sprite, std::vector<sf::Vertex>& vertices, float texelInset = 0.f);

    // Starts a run of drawing on `target`, which must outlive it.
    void Begin(sf::RenderTarget& newTarget);
    void Add(const sf::Sprite& sprite);
    // Quads built beforehand (by AppendCorners) with one texture: drawn
    // straight from the caller's store, which must last until the call returns.
    void AddBuilt(const sf::Texture* builtTexture, const std::vector<sf::Vertex>& quads);
    // The shape batch to add the next shapes to, after what was added before.
    ShapeBatch& Shapes();
    // Draws what is pending; call before anything else draws on the target.
    void Flush();
    sf::RenderTarget& Target() { return *target; }

private:
    void FlushSprites();
    void FlushShapes();

    sf::RenderTarget* target = nullptr;
    const sf::Texture* texture = nullptr;
    std::vector<sf::Vertex> vertices;
    ShapeBatch shapes;
    bool shapesPending = false;
};
