/*
 * Builds tile layers in memory, runs them through BuildTileSprites and checks the sprites that
 * come out. The tests on cutting and refusing share a Level, which makes the map, layer and
 * textures from one table row; they compare texture, rectangle and position, or the exact error
 * text. The tests on flips and opacity draw the sprites on a Canvas and read pixels back, because
 * a turn or a fade is judged by what is seen. Each test calls UsePrivateDisplay before it creates
 * a texture, and keeps the texture registry alive while its sprites are in use.
 */
#include "world/LevelBuilder.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/TileMapReader.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

// Textures need an OpenGL context: each test uses a private display.
namespace {

// Filled by position in the case tables: {1, "desert", 32, 265, 199, 1, 1} ends in margin and
// spacing, and rows without gaps leave those two at zero.
struct TilesetImage {
    int firstGid;
    std::string name;
    // The tile size the tileset declares; the map's tile size is what counts.
    int declaredTileSize;
    unsigned int imageWidth;
    unsigned int imageHeight;
    int margin = 0;
    int spacing = 0;
};

// Compared by index with the sprites built, so a case must list these in cell order: left to
// right, then down the rows.
struct ExpectedSprite {
    std::string tileset;
    sf::IntRect rect;
    sf::Vector2f position;
};

// The layer's height is not given but follows from the tile count, so `tiles` has to hold whole
// rows of `layerWidth` cells.
struct CutCase {
    const char* behaviour;
    int tileWidth;
    int tileHeight;
    std::vector<TilesetImage> tilesets;
    int layerWidth;
    std::vector<int> tiles;
    std::vector<ExpectedSprite> sprites;
};

// A map with the given tilesets, each with an image of its size registered
// under its name, and one layer "Ground" holding `tiles`.
struct Level {
    // Leaves `layer.flips` empty, so the tiles of these cases are built unturned and without flip
    // data.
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
            tileset.margin = image.margin;
            tileset.spacing = image.spacing;
            // Keeps the order of the case instead of sorting by firstGid; the cases about how
            // tilesets are listed depend on that.
            map.tilesets.push_back(tileset);
            auto texture = std::make_shared<sf::Texture>();
            // The pixels are never set, since only the image size decides how many tiles fit. A
            // constructor can't use ASSERT_TRUE, which returns from the function, so a failure is
            // recorded and the set-up carries on.
            EXPECT_TRUE(texture->create(image.imageWidth, image.imageHeight));
            textures[image.name] = texture;
        }
        layer.name = "Ground";
        layer.width = layerWidth;
        // Ten tiles in a layer 5 wide give a height of 2. The test for zero avoids a division by
        // zero.
        layer.height = layerWidth > 0 ? static_cast<int>(tiles.size()) / layerWidth : 0;
        layer.tiles = tiles;
    }

    bool Build(std::string& error) { return BuildTileSprites(layer, map, textures, sprites, error); }

    TileMap map;
    TileLayer layer;
    // An sf::Sprite only points to its texture. Declared before `sprites`, the registry is
    // destroyed after them.
    TextureRegistry textures;
    std::vector<std::shared_ptr<sf::Sprite>> sprites;
};

// A tile number less its tileset's firstGid is an index that runs along the image's columns, then
// down its rows. The index picks the rectangle to cut, while the cell's place in the layer picks
// the position: cell 7 in a layer 5 wide is column 2, row 1, so with 32-pixel tiles it lands at
// (64, 32).
TEST(LevelBuilder, CutsEachNonEmptyCellFromItsTilesetAndPlacesItOnTheGrid) {
    UsePrivateDisplay();
    // Two rows worked through: tile 30 belongs to "c", which starts at 20, as "b" starts above it
    // at 50; index 10 in four columns is column 2, row 2, so the cut is at (32, 32). In "desert",
    // eight 32-pixel tiles with seven gaps and the left margin take 264 of 265 pixels, and six
    // rows fit in 199, which makes 48 tiles; tile 48 has index 47, column 7 and row 5, cut at
    // (232, 166).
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
        {"tilesets listed after one with a higher firstgid", 16, 16,
         {{101, "second", 16, 32, 32}, {1, "first", 16, 160, 160}}, 3,
         {100, 101, 5},
         {{"first", {144, 144, 16, 16}, {0.f, 0.f}}, {"second", {0, 0, 16, 16}, {16.f, 0.f}},
          {"first", {64, 0, 16, 16}, {32.f, 0.f}}}},
        {"the tileset starting nearest below the tile, wherever it is listed", 16, 16,
         {{1, "a", 16, 64, 128}, {50, "b", 16, 64, 16}, {20, "c", 16, 64, 64}}, 2,
         {30, 19},
         {{"c", {32, 32, 16, 16}, {0.f, 0.f}}, {"a", {32, 64, 16, 16}, {16.f, 0.f}}}},
        {"of two tilesets starting alike, the later", 16, 16, {{1, "a", 16, 32, 32}, {1, "b", 16, 32, 32}}, 1,
         {2},
         {{"b", {16, 0, 16, 16}, {0.f, 0.f}}}},
        {"a layer of empty cells", 16, 16, {{1, "ground", 16, 32, 32}}, 2, {0, 0, 0, 0}, {}},
        {"margin and spacing lie around and between the tiles", 32, 32, {{1, "desert", 32, 265, 199, 1, 1}}, 3,
         {1, 2, 8 + 9},
         {{"desert", {1, 1, 32, 32}, {0.f, 0.f}}, {"desert", {34, 1, 32, 32}, {32.f, 0.f}},
          {"desert", {1 + 33 * 0, 1 + 33 * 2, 32, 32}, {64.f, 0.f}}}},
        {"the last tile of a spaced tileset", 32, 32, {{1, "desert", 32, 265, 199, 1, 1}}, 1, {48},
         {{"desert", {1 + 33 * 7, 1 + 33 * 5, 32, 32}, {0.f, 0.f}}}},
    };
    for (const CutCase& cut : cases) {
        SCOPED_TRACE(cut.behaviour);
        Level level(cut.tileWidth, cut.tileHeight, cut.tilesets, cut.layerWidth, cut.tiles);
        std::string error;
        ASSERT_TRUE(level.Build(error)) << error;
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same `i`.
        ASSERT_EQ(level.sprites.size(), cut.sprites.size());
        for (std::size_t i = 0; i < cut.sprites.size(); ++i) {
            const sf::Sprite& sprite = *level.sprites[i];
            const ExpectedSprite& expected = cut.sprites[i];
            // Compares addresses, not contents: two tilesets can yield the same rectangle, as "a"
            // and "b" do when both start at 1, and only the texture tells which was chosen.
            EXPECT_EQ(sprite.getTexture(), level.textures.at(expected.tileset).get()) << "sprite " << i;
            EXPECT_EQ(sprite.getTextureRect(), expected.rect) << "sprite " << i;
            EXPECT_EQ(sprite.getPosition(), expected.position) << "sprite " << i;
            // With the origin at zero, the position checked above is the top-left corner of the
            // drawn tile.
            EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(0.f, 0.f)) << "sprite " << i;
        }
    }
}

// `error` is matched whole, so a change to the builder's wording has to be made in these rows too.
struct OrphanCase {
    const char* behaviour;
    std::vector<TilesetImage> tilesets;
    int tile;
    std::string error;
};

// Two kinds of refusal, with different messages: a number that lies below each tileset's start
// names no tileset, while one past the end of its tileset names the cell, the tileset and how many
// tiles that has.
TEST(LevelBuilder, RefusesATileThatBelongsToNoTilesetOrLiesPastItsEnd) {
    UsePrivateDisplay();
    // A 32 x 32 image holds four 16-pixel tiles, numbers 1 to 4, so 5 is the first one too many.
    // 536870911 is 2^29 - 1, the largest number that leaves the flip bits 29 to 31 clear. The
    // 50-pixel image would fit three tiles a side without gaps, but with a margin and spacing of 1
    // a third would end at pixel 51, so it has two a side.
    const std::vector<OrphanCase> cases = {
        {"past the last tile of its tileset", {{1, "ground", 16, 32, 32}}, 5,
         "Layer \"Ground\" cell (1, 0) uses tile 5, past the last of tileset \"ground\" (4 tiles)"},
        {"the largest tile number", {{1, "ground", 16, 32, 32}}, 536870911,
         "Layer \"Ground\" cell (1, 0) uses tile 536870911, past the last of tileset \"ground\" (4 tiles)"},
        {"past the last whole tile of a spaced tileset (nine tiles without the spacing)",
         {{1, "spaced", 16, 50, 50, 1, 1}}, 5,
         "Layer \"Ground\" cell (1, 0) uses tile 5, past the last of tileset \"spaced\" (4 tiles)"},
        {"an image with no whole tile after its margin", {{1, "ground", 16, 16, 16, 1, 0}}, 1,
         "Layer \"Ground\" cell (1, 0) uses tile 1, past the last of tileset \"ground\" (0 tiles)"},
        {"below the first tileset", {{10, "ground", 16, 32, 32}}, 3,
         "Layer \"Ground\" uses tile 3, which belongs to no tileset"},
        {"a negative tile", {{1, "ground", 16, 32, 32}}, -1,
         "Layer \"Ground\" uses tile -1, which belongs to no tileset"},
        {"a map without tilesets", {}, 1, "Layer \"Ground\" uses tile 1, which belongs to no tileset"},
    };
    for (const OrphanCase& orphan : cases) {
        SCOPED_TRACE(orphan.behaviour);
        // The bad tile follows an empty cell, which is why the messages say cell (1, 0): a builder
        // that mixed up column and row, or counted only filled cells, would report another one.
        Level level(16, 16, orphan.tilesets, 2, {0, orphan.tile});
        std::string error;
        EXPECT_FALSE(level.Build(error));
        EXPECT_EQ(error, orphan.error);
    }
}

// An 8 x 8 tile whose quarters have four colours, so that every one of the
// eight ways to turn it looks different.
const unsigned int kQuarter = 4;
const unsigned int kTile = 2 * kQuarter;
// Indexed by row first, then column: [0][1] is the top-right quarter, green, and [1][0] the
// bottom-left, blue.
const sf::Color kQuarterColours[2][2] = {{sf::Color::Red, sf::Color::Green}, {sf::Color::Blue, sf::Color::White}};

std::shared_ptr<sf::Texture> QuarteredTile() {
    sf::Image image;
    image.create(kTile, kTile);
    for (unsigned int y = 0; y < kTile; ++y) {
        for (unsigned int x = 0; x < kTile; ++x) {
            // Integer division turns pixels 0 to 3 into quarter 0 and pixels 4 to 7 into quarter
            // 1.
            image.setPixel(x, y, kQuarterColours[y / kQuarter][x / kQuarter]);
        }
    }
    auto texture = std::make_shared<sf::Texture>();
    EXPECT_TRUE(texture->loadFromImage(image));
    return texture;
}

// The quarter of the tile that Tiled shows at quarter (x, y) of a cell with
// these flips: it swaps the axes for a diagonal flip first, then mirrors.
sf::Color ShownQuarter(std::uint8_t flips, unsigned int x, unsigned int y) {
    // Goes backwards, from the place on screen to the place in the tile, so the steps are undone
    // in reverse: the mirrors first, the swap last. For horizontal plus diagonal at (0, 0), x
    // becomes 1 and the swap gives (0, 1), blue, which is the tile turned a quarter clockwise.
    // Swapping first would end at (1, 0), green.
    if (flips & TileFlip::Horizontal) {
        x = 1 - x;
    }
    if (flips & TileFlip::Vertical) {
        y = 1 - y;
    }
    if (flips & TileFlip::Diagonal) {
        std::swap(x, y);
    }
    return kQuarterColours[y][x];
}

// One row of eight cells holds the same tile under each combination of the three flips, and the
// drawn pixels are compared with what ShownQuarter works out independently of the builder.
TEST(LevelBuilder, AFlippedTileIsDrawnTurnedAsTiledTurnsIt) {
    UsePrivateDisplay();
    const int kCombinations = 8;
    TileMap map;
    map.tileWidth = kTile;
    map.tileHeight = kTile;
    Tileset tileset;
    tileset.firstGid = 1;
    tileset.name = "quarters";
    map.tilesets.push_back(tileset);
    TextureRegistry textures{{"quarters", QuarteredTile()}};
    TileLayer layer;
    layer.name = "Ground";
    layer.width = kCombinations;
    layer.height = 1;
    layer.tiles.assign(kCombinations, 1);
    for (int flips = 0; flips < kCombinations; ++flips) {
        // Cell number and flip value are the same, so a cell's place on the canvas tells which
        // flips it has.
        layer.flips.push_back(static_cast<std::uint8_t>(flips));
    }
    std::vector<std::shared_ptr<sf::Sprite>> sprites;
    std::string error;
    ASSERT_TRUE(BuildTileSprites(layer, map, textures, sprites, error)) << error;

    // Black is none of the tile's four colours, so a pixel left uncovered by a tile that was
    // turned out of its cell shows up.
    Canvas canvas(kTile * kCombinations, kTile, sf::Color::Black);
    for (const auto& sprite : sprites) {
        canvas.target().draw(*sprite);
    }
    // Indexed by flip value, with diagonal counted as 1, vertical as 2 and horizontal as 4.
    // Declared outside the loops so that the pointers taken from it stay valid until ExpectPixels
    // has run.
    const std::string names[] = {"none", "D", "V", "V+D", "H", "H+D", "H+V", "H+V+D"};
    std::vector<PixelProbe> probes;
    for (int flips = 0; flips < kCombinations; ++flips) {
        for (unsigned int y = 0; y < 2; ++y) {
            for (unsigned int x = 0; x < 2; ++x) {
                // Every pixel of the quarter, not just its middle: a turn off by one shows at the edges.
                for (unsigned int py = 0; py < kQuarter; ++py) {
                    for (unsigned int px = 0; px < kQuarter; ++px) {
                        // For flips 5, right quarter and px 2, the canvas x is 40 + 4 + 2 = 46.
                        probes.push_back({names[flips].c_str(), kTile * static_cast<unsigned int>(flips) +
                                                                    x * kQuarter + px,
                                          y * kQuarter + py, ShownQuarter(static_cast<std::uint8_t>(flips), x, y)});
                    }
                }
            }
        }
    }
    ExpectPixels(canvas, probes);
}

// From the numbers Tiled writes to the picture: each flip bit of a gid (bit
// 31 horizontal, 30 vertical, 29 diagonal) turns the tile its own way.
TEST(LevelBuilder, EachFlipBitOfATileNumberTurnsTheTileAsTiledDoes) {
    UsePrivateDisplay();
    // The four numbers are all tile 1: plain, then with 2^31, 2^30 and 2^29 added. The text has no
    // tileset; one is added to the parsed map further down.
    const std::string text =
        "<map width=\"4\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">\n"
        " <layer name=\"Ground\" width=\"4\" height=\"1\"><data encoding=\"csv\">"
        "1,2147483649,1073741825,536870913</data></layer>\n</map>\n";
    std::vector<char> buffer(text.begin(), text.end());
    // Copying the string's characters leaves out its terminator, so it is added by hand.
    buffer.push_back('\0');
    std::string error;
    auto map = ParseTileMap(buffer.data(), error);
    // Must stop the test, as the map is dereferenced from here on.
    ASSERT_NE(map, nullptr) << error;
    Tileset tileset;
    tileset.firstGid = 1;
    tileset.name = "quarters";
    map->tilesets.push_back(tileset);
    TextureRegistry textures{{"quarters", QuarteredTile()}};
    std::vector<std::shared_ptr<sf::Sprite>> sprites;
    ASSERT_TRUE(BuildTileSprites(map->layers.front(), *map, textures, sprites, error)) << error;

    Canvas canvas(kTile * 4, kTile, sf::Color::Black);
    for (const auto& sprite : sprites) {
        canvas.target().draw(*sprite);
    }
    const sf::Color red = sf::Color::Red, green = sf::Color::Green, blue = sf::Color::Blue, white = sf::Color::White;
    // The top-left and top-right quarters of each cell.
    const unsigned int q = kQuarter / 2;
    // Two quarters are enough to tell these turns apart. The horizontal mirror swaps red and
    // green, the vertical one brings up the bottom row of blue and white, and the diagonal flip
    // keeps red in its corner while green and blue change places.
    ExpectPixels(canvas, {{"unturned", q, q, red},
                          {"unturned", kQuarter + q, q, green},
                          {"horizontal bit", kTile + q, q, green},
                          {"horizontal bit", kTile + kQuarter + q, q, red},
                          {"vertical bit", 2 * kTile + q, q, blue},
                          {"vertical bit", 2 * kTile + kQuarter + q, q, white},
                          {"diagonal bit", 3 * kTile + q, q, red},
                          {"diagonal bit", 3 * kTile + kQuarter + q, q, blue}});
}

// Draws a half-opaque red tile over black, so the red that remains measures the opacity directly.
TEST(LevelBuilder, ALayerIsDrawnAsStronglyAsItsOpacity) {
    UsePrivateDisplay();
    TileMap map;
    map.tileWidth = 4;
    map.tileHeight = 4;
    Tileset tileset;
    tileset.firstGid = 1;
    tileset.name = "red";
    map.tilesets.push_back(tileset);
    const auto red = SolidTexture(4, 4, sf::Color::Red);
    TextureRegistry textures{{"red", red}};
    TileLayer layer;
    layer.name = "Ground";
    layer.width = 1;
    layer.height = 1;
    layer.opacity = 0.5f;
    layer.tiles = {1};
    std::vector<std::shared_ptr<sf::Sprite>> sprites;
    std::string error;
    ASSERT_TRUE(BuildTileSprites(layer, map, textures, sprites, error)) << error;
    ASSERT_EQ(sprites.size(), 1u);

    Canvas canvas(4, 4, sf::Color::Black);
    canvas.target().draw(*sprites.front());
    const sf::Color drawn = canvas.PixelAt(1, 1);
    // Half of 255 is 127.5, and the margin of 1 accepts rounding either way.
    EXPECT_NEAR(drawn.r, 128, 1);
    EXPECT_EQ(drawn.g, 0);
    EXPECT_EQ(drawn.b, 0);
}

}  // namespace
