/*
 * Turns each filled cell of a layer into a sprite by finding the tileset that owns its gid, then
 * the tile's rectangle in that tileset's texture. Sprites are appended to `sprites`, and those
 * made before a failure stay there. SFML sprites only point to their texture, so the textures must
 * outlive them.
 */
#include "assets/LevelBuilder.h"

namespace {

// The last tileset, in file order, that starts at or before gid; null if none does.
const Tileset* TilesetOf(int gid, const TileMap& map) {
    const Tileset* chosen = nullptr;
    for (const Tileset& tileset : map.tilesets) {
        // Stopping early relies on tilesets sorted by firstGid. With firsts 1 and 101, gid 100
        // gets the first and 101 the second.
        if (tileset.firstGid > gid) {
            break;
        }
        chosen = &tileset;
    }
    return chosen;
}

}  // namespace

bool BuildTileSprites(const TileLayer& layer, const TileMap& map, const TextureRegistry& textures,
                      std::vector<std::shared_ptr<sf::Sprite>>& sprites, std::string& error) {
    const int tileWidth = map.tileWidth;
    const int tileHeight = map.tileHeight;
    for (std::size_t cell = 0; cell < layer.tiles.size(); ++cell) {
        const int gid = layer.tiles[cell];
        if (gid == 0) {
            continue;
        }
        const Tileset* tileset = TilesetOf(gid, map);
        if (!tileset) {
            error = "Layer \"" + layer.name + "\" uses tile " + std::to_string(gid) + ", which belongs to no tileset";
            return false;
        }
        const sf::Texture& texture = *textures.at(tileset->name);
        const int columns = static_cast<int>(texture.getSize().x / static_cast<unsigned int>(tileWidth));
        const int local = gid - tileset->firstGid;
        const int column = static_cast<int>(cell % static_cast<std::size_t>(layer.width));
        const int row = static_cast<int>(cell / static_cast<std::size_t>(layer.width));

        auto sprite = std::make_shared<sf::Sprite>();
        sprite->setTexture(texture);
        // With 4 columns of 32-pixel tiles, local number 6 is column 2, row 1, so the rectangle
        // starts at (64, 32).
        sprite->setTextureRect({tileWidth * (local % columns), tileHeight * (local / columns), tileWidth, tileHeight});
        sprite->setPosition(static_cast<float>(column) * static_cast<float>(tileWidth),
                            static_cast<float>(row) * static_cast<float>(tileHeight));
        sprites.push_back(std::move(sprite));
    }
    return true;
}
