#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "rendering/RenderComponent.h"

// One tile layer of the map: its tile sprites, each already cut from its
// tileset and placed in the world. The owner's transform is not applied.
// The textures belong to the AssetManager, which keeps them for the whole run.
// The tiles never move, so their corners are built once, as the level loads
// (or when first drawn, for a layer made by hand); the tile sprites must not
// change after that.
class LayerComponent : public RenderComponent {
public:
    LayerComponent(int layer, std::shared_ptr<GameObject> owner);

    void Draw(sf::RenderTarget& target) override;
    void AddTo(SpriteBatch& batch) override;
    // A new mark at every build of the corners.
    std::uint64_t StillMark() override;
    // The tiles' quads, one list for each run of tiles sharing a texture.
    void BuildTriangles();

    std::vector<std::shared_ptr<sf::Sprite>> tileSprites;

private:
    struct Run {
        const sf::Texture* texture;
        std::vector<sf::Vertex> quads;
    };
    std::vector<Run> runs;
    bool built = false;
    std::uint64_t mark = 0;
};
