#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <vector>

// Sends runs of consecutive sprites that share a texture to the target as one
// triangle list each, in the order they were added, so the picture is the one
// drawing each sprite on its own gives. It refers to the sprites' textures
// until Flush; the caller keeps them alive. Its vertex store is kept from one
// frame to the next, so a frame allocates nothing once the store has grown.
class SpriteBatch {
public:
    // Starts a run of drawing on `target`, which must outlive it.
    void Begin(sf::RenderTarget& newTarget);
    void Add(const sf::Sprite& sprite);
    // Draws what is pending; call before anything else draws on the target.
    void Flush();
    sf::RenderTarget& Target() { return *target; }

private:
    sf::RenderTarget* target = nullptr;
    const sf::Texture* texture = nullptr;
    std::vector<sf::Vertex> vertices;
};
