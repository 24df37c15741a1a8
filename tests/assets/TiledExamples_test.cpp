// Maps as Tiled saves them (compressed layers, tileset files, flipped tiles,
// spaced tilesets), loaded through LoadMap and drawn by the game's tile layers,
// compared with Tiled's own picture of them. Tiled's example maps come from
// Debian's tiled package at test time; a test skips when Tiled is not installed.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "rendering/LayerComponent.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"
#include "support/TiledReference.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTiledExamples = "/usr/share/doc/tiled/examples";
// Tiled and SFML may round a blended pixel differently.
const int kChannelTolerance = 2;
const unsigned int kTile = 8;

// `from` must not be empty: an empty string is found at every position, so the loop would not end.
// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A tileset image of 2 x 2 tiles with a margin and spacing of 1 in yellow:
// each tile has quarters of its own colours, one of its pixels is the
// transparent magenta. Cutting it in the wrong place shows yellow.
sf::Image SpacedTiles(unsigned int tileWidth, unsigned int tileHeight) {
    sf::Image image;
    // The margin comes first and each tile is followed by one yellow pixel, so two tiles of 8
    // pixels make 1 + 2 * 9 = 19.
    image.create(1 + 2 * (tileWidth + 1), 1 + 2 * (tileHeight + 1), sf::Color::Yellow);
    const sf::Color quarters[4][4] = {
        {sf::Color::Red, sf::Color::Green, sf::Color::Blue, sf::Color::White},
        {sf::Color(255, 128, 0), sf::Color(0, 128, 255), sf::Color(128, 0, 255), sf::Color(0, 255, 128)},
        {sf::Color(90, 90, 90), sf::Color(200, 50, 50), sf::Color(50, 200, 50), sf::Color(50, 50, 200)},
        {sf::Color(10, 20, 30), sf::Color(250, 240, 230), sf::Color(128, 128, 0), sf::Color(0, 128, 128)},
    };
    for (unsigned int tile = 0; tile < 4; ++tile) {
        // Tiles count row by row, as the tileset's ids do. With tiles of 8 x 8, tile 3 has column
        // 1 and row 1, so its corner is at (10, 10).
        const unsigned int left = 1 + (tile % 2) * (tileWidth + 1);
        const unsigned int top = 1 + (tile / 2) * (tileHeight + 1);
        for (unsigned int y = 0; y < tileHeight; ++y) {
            for (unsigned int x = 0; x < tileWidth; ++x) {
                // The integer divisions give 0 for the first half and 1 for the second. In a tile
                // of 8 x 8, x = 5 and y = 3 give 0 * 2 + 10 / 8 = 1, the top right quarter.
                const unsigned int quarter = (2 * y / tileHeight) * 2 + 2 * x / tileWidth;
                image.setPixel(left + x, top + y, quarters[tile][quarter]);
            }
        }
        // The pixel lies off the middle and off the diagonal, so in a square tile each of the
        // eight flips puts it in a different place.
        image.setPixel(left + 1, top + 2, sf::Color::Magenta);
    }
    return image;
}

// Returns the tileset element without its opening `<tileset` and its closing tag, so the same text
// serves inside a map, which adds firstgid, and in a file of its own, which adds a version. The
// width and height repeat the sums in SpacedTiles and must change with them; `trans` names the
// magenta that SpacedTiles sets.
std::string SpacedTileset(unsigned int tileWidth, unsigned int tileHeight, const std::string& image) {
    const std::string width = std::to_string(1 + 2 * (tileWidth + 1));
    const std::string height = std::to_string(1 + 2 * (tileHeight + 1));
    return "name=\"spaced\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
           std::to_string(tileHeight) + "\" margin=\"1\" spacing=\"1\" tilecount=\"4\" columns=\"2\">\n  <image source=\"" +
           image + "\" trans=\"ff00ff\" width=\"" + width + "\" height=\"" + height + "\"/>\n";
}

// With firstgid 1 the four tiles have the ids 1 to 4, which is how EveryFlipData numbers them.
std::string EmbeddedSpacedTileset(unsigned int tileWidth, unsigned int tileHeight, const std::string& image) {
    return " <tileset firstgid=\"1\" " + SpacedTileset(tileWidth, tileHeight, image) + " </tileset>\n";
}

// The four tiles, each in all eight ways of flipping it: one row per tile.
std::string EveryFlipData() {
    // The TMX format keeps the flips in the top bits of a tile id: 0x80000000 mirrors
    // horizontally, 0x40000000 vertically and 0x20000000 swaps the axes. Three bits make the eight
    // combinations.
    const unsigned long long flips[] = {0,          0x20000000, 0x40000000, 0x60000000,
                                        0x80000000, 0xA0000000, 0xC0000000, 0xE0000000};
    std::string data;
    for (unsigned long long tile = 1; tile <= 4; ++tile) {
        for (const unsigned long long flip : flips) {
            // CSV layers hold plain decimal numbers, so tile 2 flipped horizontally is written as
            // 2147483650.
            data += std::to_string(flip | tile) + ",";
        }
        data += "\n";
    }
    // Takes off the last newline and then the comma before it, since the list must not end in a
    // separator. The commas at the ends of the other rows stay.
    data.pop_back();
    data.pop_back();
    return data;
}

// Columns are flips and rows are tiles. Both numbers also stand as text in EveryFlipMap and follow
// from the loops of EveryFlipData, so they have to change together.
const unsigned int kFlipColumns = 8;
const unsigned int kFlipRows = 4;

// `tileset` is a whole tileset element, either embedded or a reference to a file. The tile size
// given here is the size of the map's cells, so callers pass the one their tileset was made with.
std::string EveryFlipMap(const std::string& tileset, unsigned int tileWidth = kTile, unsigned int tileHeight = kTile) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\""
           " width=\"8\" height=\"4\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\" infinite=\"0\">\n" +
           tileset + " <layer id=\"1\" name=\"Background\" width=\"8\" height=\"4\">\n  <data encoding=\"csv\">\n" +
           EveryFlipData() + "\n</data>\n </layer>\n</map>\n";
}

class TiledExamples : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest leave out the test's body, so no test goes on without
    // its log.
    void SetUp() override {
        UsePrivateDisplay();
        ASSERT_TRUE(Debug::Init());
        assets = AssetManager::Instance();
    }

    fs::path MapsDirectory() const { return tree.root() / "assets" / "Maps"; }

    void CopyExample(const std::string& name, const std::string& as = "") const {
        fs::create_directories(MapsDirectory());
        fs::copy_file(kTiledExamples / name, MapsDirectory() / (as.empty() ? name : as),
                      fs::copy_options::overwrite_existing);
    }

    // One of Tiled's examples, as Tiled saved it but for the names of the layers the game draws.
    void CopyExampleMap(const std::string& name, const std::vector<std::pair<std::string, std::string>>& layers) {
        std::string text = ReadWholeFile(kTiledExamples / name);
        ASSERT_FALSE(text.empty()) << "cannot read " << name;
        for (const auto& [from, to] : layers) {
            // The quotes belong to the search, so a layer whose name only begins with `from` is
            // not touched. The pairs are applied in turn, each to the text the one before it left.
            const std::string named = "name=\"" + from + "\"";
            ASSERT_NE(text.find(named), std::string::npos) << name << " has no layer " << from;
            text = Replaced(text, named, "name=\"" + to + "\"");
        }
        tree.WriteFile("assets/Maps/" + name, text);
    }

    // Loads the map and draws the tile layers it made, in drawing order.
    void LoadAndDraw(const std::string& name, sf::Vector2u size, sf::Image& picture) {
        // A test may load more than one map, and objects of an earlier one may still be in the
        // manager. Counting first limits the search to what this map appends.
        const std::size_t before = GameObjectManager::Instance()->gameObjects.size();
        ASSERT_TRUE(World::Instance()->BuildLevel(assets->mapsPath + name)) << tree.ReadLog();
        std::vector<std::shared_ptr<LayerComponent>> layers;
        const auto& objects = GameObjectManager::Instance()->gameObjects;
        for (std::size_t i = before; i < objects.size(); ++i) {
            if (auto layer = objects[i]->GetComponent<LayerComponent>()) {
                layers.push_back(layer);
            }
        }
        ASSERT_FALSE(layers.empty()) << name << " made no tile layer";
        // Layers with an equal `layer` value keep the order in which the map made them, which an
        // unstable sort could change.
        std::stable_sort(layers.begin(), layers.end(),
                         [](const auto& a, const auto& b) { return a->layer < b->layer; });
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(size.x, size.y));
        // Where no layer paints, alpha stays 0, so the comparison also notices a gap or a colour
        // key that was drawn solid.
        target.clear(sf::Color::Transparent);
        for (const auto& layer : layers) {
            layer->Draw(target);
        }
        // SFML finishes a render texture's picture only in display(), so the copy has to come
        // after it.
        target.display();
        picture = target.getTexture().copyToImage();
    }

    void ExpectDrawnAsTiledDraws(const std::string& name, const std::vector<std::string>& layers,
                                 sf::Vector2u size) {
        const auto rasterizer = FindProgram("tmxrasterizer");
        if (!rasterizer) {
            // This leaves only the helper, so a caller with a loop goes on to its next case.
            return MissingTiled("tmxrasterizer (from Tiled), which draws the reference picture,");
        }
        sf::Image expected;
        std::string why;
        ASSERT_TRUE(RasterizeWithTiled(*rasterizer, MapsDirectory() / name, layers, tree.root(), expected, why))
            << why;
        sf::Image drawn;
        LoadAndDraw(name, size, drawn);
        // A failed assertion in LoadAndDraw ends only that function and leaves `drawn` empty, so
        // the sizes are compared before any pixel is.
        ASSERT_EQ(drawn.getSize(), expected.getSize());
        std::string first;
        EXPECT_EQ(DifferingPixels(drawn, expected, kChannelTolerance, first), 0) << "first difference at " << first;
    }

    bool HaveTiledExamples() const { return fs::exists(kTiledExamples / "desert.tmx"); }

    TempGameTree tree;
    AssetManager* assets = nullptr;
};

TEST_F(TiledExamples, TheDesertWithItsZlibLayerAndSpacedTilesetFileLooksAsTiledDrawsIt) {
    if (!HaveTiledExamples()) {
        return MissingTiled("Tiled's example maps (Debian's tiled package)");
    }
    CopyExampleMap("desert.tmx", {{"Ground", "Background"}});
    CopyExample("desert.tsx");
    CopyExample("tmw_desert_spacing.png");
    // The size is in pixels, 40 cells of 32 each way or 1280 x 1280, and must equal that of
    // Tiled's picture.
    ExpectDrawnAsTiledDraws("desert.tmx", {"Background"}, {40 * 32, 40 * 32});
}

TEST_F(TiledExamples, TheSewersWithAHalfTransparentLayerAndAColourKeyLookAsTiledDrawsThem) {
    if (!HaveTiledExamples()) {
        return MissingTiled("Tiled's example maps (Debian's tiled package)");
    }
    // Both layers are drawn, so the picture also depends on their order: the upper one blends over
    // the lower.
    CopyExampleMap("sewers.tmx", {{"Bottom", "Background"}, {"Top", "Foreground"}});
    CopyExample("sewer_tileset.png");
    ExpectDrawnAsTiledDraws("sewers.tmx", {"Background", "Foreground"}, {50 * 24, 50 * 24});
}

struct FlipCase {
    const char* behaviour;
    unsigned int tileWidth;
    unsigned int tileHeight;
};

TEST_F(TiledExamples, EveryWayOfFlippingATileLooksAsTiledDrawsIt) {
    // A tile that is not square and swaps its axes stands out of its cell as Tiled draws it.
    const std::vector<FlipCase> cases = {{"square tiles", kTile, kTile}, {"wide tiles", 2 * kTile, kTile},
                                         {"tall tiles", kTile, 2 * kTile}};
    for (const FlipCase& flip : cases) {
        SCOPED_TRACE(flip.behaviour);
        // The size in the name, such as flips16x8, gives each case a map and an image of its own.
        const std::string name = "flips" + std::to_string(flip.tileWidth) + "x" + std::to_string(flip.tileHeight);
        fs::create_directories(MapsDirectory());
        ASSERT_TRUE(SpacedTiles(flip.tileWidth, flip.tileHeight).saveToFile((MapsDirectory() / (name + ".png")).string()));
        tree.WriteFile("assets/Maps/" + name + ".tmx",
                       EveryFlipMap(EmbeddedSpacedTileset(flip.tileWidth, flip.tileHeight, name + ".png"),
                                    flip.tileWidth, flip.tileHeight));
        ExpectDrawnAsTiledDraws(name + ".tmx", {"Background"},
                                {kFlipColumns * flip.tileWidth, kFlipRows * flip.tileHeight});
    }
}

TEST_F(TiledExamples, AMapWithItsTilesetInAFileIsDrawnAsItsTwinWithTheTilesetInside) {
    fs::create_directories(tree.root() / "assets" / "Tilesets" / "images");
    ASSERT_TRUE(
        SpacedTiles(kTile, kTile).saveToFile((tree.root() / "assets" / "Tilesets" / "images" / "spaced.png").string()));
    // An image path counts from the file that names it: from the map it is
    // ../Tilesets/images/spaced.png, from the tileset file below images/spaced.png. Both lead to
    // the same image.
    tree.WriteFile("assets/Maps/inside.tmx",
                   EveryFlipMap(EmbeddedSpacedTileset(kTile, kTile, "../Tilesets/images/spaced.png")));
    tree.WriteFile("assets/Tilesets/spaced.tsx",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" " +
                       SpacedTileset(kTile, kTile, "images/spaced.png") + "</tileset>\n");
    tree.WriteFile("assets/Maps/outside.tmx",
                   EveryFlipMap(" <tileset firstgid=\"1\" source=\"../Tilesets/spaced.tsx\"/>\n"));

    const sf::Vector2u size(kFlipColumns * kTile, kFlipRows * kTile);
    sf::Image inside;
    LoadAndDraw("inside.tmx", size, inside);
    sf::Image outside;
    LoadAndDraw("outside.tmx", size, outside);

    std::string first;
    // Both pictures come from the same drawing code, so there is no rounding to allow for and the
    // tolerance is 0.
    EXPECT_EQ(DifferingPixels(outside, inside, 0, first), 0) << "first difference at " << first;
    // The path is the one seen from the map, for the outside tileset too, although its own file
    // says only images/spaced.png.
    const std::string tilesetLine =
        "[INFO][AssetManager]Loading tileset: spaced, filename: ../Tilesets/images/spaced.png, tile size: 8, 8";
    int tilesetLines = 0;
    for (const std::string& line : LinesOf(tree.ReadLog())) {
        tilesetLines += EndsWith(line, tilesetLine) ? 1 : 0;
    }
    EXPECT_EQ(tilesetLines, 2) << "both maps log their tileset alike:\n" << tree.ReadLog();
}

}  // namespace
