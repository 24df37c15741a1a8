/*
 * Checks how BuildTileSprites turns the tile numbers of a layer into sprites: which tileset's
 * texture each one uses, which rectangle it cuts out and where it is placed. A Level sets up the
 * map, the layer and the textures from one table row, and its Build call fills the sprites that
 * are then compared in order. A second table holds tiles that no tileset covers, for which the
 * build must fail with a message naming the layer and the tile.
 */
#include "assets/LevelBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProcessDisplay.h"

// Textures need an OpenGL context: each test uses a private display.
namespace {

struct TilesetImage {
    // The tile number that stands for the tileset's first picture. A tile's place in the image is
    // its number minus this one, counted row by row from 0.
    int firstGid;
    std::string name;
    // The tile size the tileset declares; the map's tile size is what counts.
    int declaredTileSize;
    unsigned int imageWidth;
    unsigned int imageHeight;
};

struct ExpectedSprite {
    std::string tileset;
    // Left, top, width and height in pixels within the tileset's image; `position` is in pixels on
    // the map.
    sf::IntRect rect;
    sf::Vector2f position;
};

struct CutCase {
    const char* behaviour;
    int tileWidth;
    int tileHeight;
    std::vector<TilesetImage> tilesets;
    int layerWidth;
    // Cell contents row by row, with 0 for an empty cell.
    std::vector<int> tiles;
    std::vector<ExpectedSprite> sprites;
};

// A map with the given tilesets, each with an image of its size registered
// under its name, and one layer "Ground" holding `tiles`.
struct Level {
    Level(int tileWidth, int tileHeight, const std::vector<TilesetImage>& images, int layerWidth,
          const std::vector<int>& tiles) {
        map.tileWidth = tileWidth;
        map.tileHeight = tileHeight;
        for (const TilesetImage& image : images) {
            Tileset tileset;
            tileset.firstGid = image.firstGid;
            tileset.name = image.name;
            tileset.tileWidth = image.declaredTileSize;
            tileset.tileHeight = image.declaredTileSize;
            tileset.imageSource = image.name + ".png";
            map.tilesets.push_back(tileset);
            auto texture = std::make_shared<sf::Texture>();
            // The texture gets a size but no picture, since only its size and identity matter
            // here. This is an EXPECT because ASSERT cannot be used in a constructor.
            EXPECT_TRUE(texture->create(image.imageWidth, image.imageHeight));
            textures[image.name] = texture;
        }
        layer.name = "Ground";
        layer.width = layerWidth;
        // Derived from the tile count, so 10 tiles in rows of 5 give a height of 2. The check for
        // a positive width avoids dividing by zero.
        layer.height = layerWidth > 0 ? static_cast<int>(tiles.size()) / layerWidth : 0;
        layer.tiles = tiles;
    }

    bool Build(std::string& error) { return BuildTileSprites(layer, map, textures, sprites, error); }

    TileMap map;
    TileLayer layer;
    TextureRegistry textures;
    // Declared after `textures` and so destroyed before them: an sf::Sprite holds only a pointer
    // to its texture.
    std::vector<std::shared_ptr<sf::Sprite>> sprites;
};

TEST(LevelBuilder, CutsEachNonEmptyCellFromItsTilesetAndPlacesItOnTheGrid) {
    UsePrivateDisplay();
    // Cell 7 in rows of 5 is column 2, row 1, hence (64, 32). Tile 16 in a set from 11 has index
    // 5; with four columns that is column 1, row 1, hence (16, 16). In the 8 x 8 case the map's 16
    // pixels give two columns, so index 3 is at (16, 16). In the stopping case tile 30 comes
    // before 50, so the set from 20 is never reached and "a" supplies index 29: column 1, row 7.
    const std::vector<CutCase> cases = {
        {"cell 7 of a layer 5 cells wide with 32 x 32 tiles", 32, 32, {{1, "ground", 32, 32, 32}}, 5,
         {0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
         {{"ground", {0, 0, 32, 32}, {64.f, 32.f}}}},
        {"a 64-pixel image of 16-pixel tiles has four columns", 16, 16, {{11, "ground", 16, 64, 64}}, 2,
         {11 + 5, 11 + 4},
         {{"ground", {16, 16, 16, 16}, {0.f, 0.f}}, {"ground", {0, 16, 16, 16}, {16.f, 0.f}}}},
        {"tilesets from 1 and from 101", 16, 16, {{1, "first", 16, 160, 160}, {101, "second", 16, 32, 32}}, 2,
         {100, 101},
         {{"first", {144, 144, 16, 16}, {0.f, 0.f}}, {"second", {0, 0, 16, 16}, {16.f, 0.f}}}},
        {"a tileset declaring 8 x 8 tiles in a map of 16 x 16 tiles", 16, 16, {{1, "ground", 8, 32, 32}}, 2,
         {0, 1 + 3},
         {{"ground", {16, 16, 16, 16}, {16.f, 0.f}}}},
        {"tiles wider than high", 16, 8, {{1, "ground", 16, 32, 16}}, 3,
         {0, 0, 0, 0, 1 + 3, 0},
         {{"ground", {16, 8, 16, 8}, {16.f, 8.f}}}},
        {"empty cells are left out and the rest keep cell order", 16, 16, {{1, "ground", 16, 32, 32}}, 3,
         {0, 2, 0, 0, 1, 0},
         {{"ground", {16, 0, 16, 16}, {16.f, 0.f}}, {"ground", {0, 0, 16, 16}, {16.f, 16.f}}}},
        {"the walk over tilesets stops at the first one starting past the tile", 16, 16,
         {{1, "a", 16, 64, 128}, {50, "b", 16, 64, 16}, {20, "c", 16, 64, 16}}, 1,
         {30},
         {{"a", {16, 112, 16, 16}, {0.f, 0.f}}}},
        {"a layer of empty cells", 16, 16, {{1, "ground", 16, 32, 32}}, 2, {0, 0, 0, 0}, {}},
    };
    for (const CutCase& cut : cases) {
        SCOPED_TRACE(cut.behaviour);
        Level level(cut.tileWidth, cut.tileHeight, cut.tilesets, cut.layerWidth, cut.tiles);
        std::string error;
        ASSERT_TRUE(level.Build(error)) << error;
        // Checked first because the loop indexes the built sprites by the expected ones.
        ASSERT_EQ(level.sprites.size(), cut.sprites.size());
        for (std::size_t i = 0; i < cut.sprites.size(); ++i) {
            const sf::Sprite& sprite = *level.sprites[i];
            const ExpectedSprite& expected = cut.sprites[i];
            // Compares addresses: the sprite must use the registered texture itself, not a copy.
            EXPECT_EQ(sprite.getTexture(), level.textures.at(expected.tileset).get()) << "sprite " << i;
            EXPECT_EQ(sprite.getTextureRect(), expected.rect) << "sprite " << i;
            EXPECT_EQ(sprite.getPosition(), expected.position) << "sprite " << i;
            // With the origin at zero, the position compared above is the sprite's top left
            // corner.
            EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(0.f, 0.f)) << "sprite " << i;
        }
    }
}

struct OrphanCase {
    const char* behaviour;
    std::vector<TilesetImage> tilesets;
    int tile;
    std::string error;
};

TEST(LevelBuilder, RefusesATileThatBelongsToNoTileset) {
    UsePrivateDisplay();
    // A tile below the lowest first number has no owner, as 3 has none when the only set starts at
    // 10. A negative tile is an error and does not count as an empty cell.
    const std::vector<OrphanCase> cases = {
        {"below the first tileset", {{10, "ground", 16, 32, 32}}, 3,
         "Layer \"Ground\" uses tile 3, which belongs to no tileset"},
        {"a negative tile", {{1, "ground", 16, 32, 32}}, -1,
         "Layer \"Ground\" uses tile -1, which belongs to no tileset"},
        {"a map without tilesets", {}, 1, "Layer \"Ground\" uses tile 1, which belongs to no tileset"},
    };
    for (const OrphanCase& orphan : cases) {
        SCOPED_TRACE(orphan.behaviour);
        // The empty first cell must be passed over, so that the failure comes from the second
        // cell.
        Level level(16, 16, orphan.tilesets, 2, {0, orphan.tile});
        std::string error;
        EXPECT_FALSE(level.Build(error));
        EXPECT_EQ(error, orphan.error);
    }
}

}  // namespace
