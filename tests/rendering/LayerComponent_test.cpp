/*
 * Checks where and from which texels a tile layer paints, by drawing it onto a Canvas and reading
 * pixels back. Small solid tiles show placement and overlap; a tileset with a differently coloured
 * neighbour on both sides of the used tile shows whether drawing picks up texels from outside its
 * rectangle. The tests fill tileSprites themselves, and an sf::Sprite only points to its texture,
 * so they keep the textures alive until the drawing is done.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "rendering/LayerComponent.h"
#include "rendering/Letterbox.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {

const unsigned int kCanvasWidth = 50;
const unsigned int kCanvasHeight = 30;
const unsigned int kTileSize = 10;

std::shared_ptr<GameObject> LayerOwner() {
    auto owner = std::make_shared<GameObject>("Foreground", ObjectTag::Level | ObjectTag::Foreground);
    owner->active = true;
    return owner;
}

// A tileset of three 40 px tiles in a row: green, red, green. The red one in
// the middle has a blue first and a yellow last column, so a picture shows
// where each of its edge texels lands.
const int kSetTile = 40;
const sf::Color kEdgeLeft = sf::Color::Blue;
const sf::Color kEdgeRight = sf::Color::Yellow;

// The picture is 120 x 40: red fills columns 40 to 79, and the edge colours are written after each
// red row, over columns 40 and 79. Failure throws because gtest's ASSERT macros need a function
// returning void.
std::shared_ptr<sf::Texture> GreenRedGreenTileset() {
    sf::Image image;
    image.create(3 * kSetTile, kSetTile, sf::Color::Green);
    for (int y = 0; y < kSetTile; ++y) {
        for (int x = kSetTile; x < 2 * kSetTile; ++x) {
            image.setPixel(x, y, sf::Color::Red);
        }
        image.setPixel(kSetTile, y, kEdgeLeft);
        image.setPixel(2 * kSetTile - 1, y, kEdgeRight);
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromImage(image)) {
        throw std::runtime_error("cannot create the tileset texture");
    }
    return texture;
}

// The play area (48 x 27 cells of 40 px) tiled with the middle tile.
void FillWithMiddleTile(LayerComponent& layer, const sf::Texture& tileset) {
    const sf::IntRect middle(kSetTile, 0, kSetTile, kSetTile);
    // 27 x 48 makes 1296 sprites, row by row, the last at (1880, 1040), which together cover 1920
    // x 1080 units without gaps.
    for (int row = 0; row < 27; ++row) {
        for (int column = 0; column < 48; ++column) {
            auto tile = std::make_shared<sf::Sprite>(tileset, middle);
            tile->setPosition(static_cast<float>(column * kSetTile), static_cast<float>(row * kSetTile));
            layer.tileSprites.push_back(tile);
        }
    }
}

}  // namespace

TEST(LayerComponent, StartsWithoutTilesOnItsLayerAndOwner) {
    const auto owner = LayerOwner();
    const LayerComponent component(-2, owner);

    EXPECT_TRUE(component.tileSprites.empty());
    EXPECT_EQ(component.layer, -2);
    EXPECT_EQ(component.owner, owner);
}

TEST(LayerComponent, DrawsEachTileAtItsOwnPlaceInCellOrderWhereverTheOwnerIs) {
    UsePrivateDisplay();
    const auto red = SolidTexture(kTileSize, kTileSize, sf::Color::Red);
    const auto green = SolidTexture(kTileSize, kTileSize, sf::Color::Green);
    const auto blue = SolidTexture(kTileSize, kTileSize, sf::Color::Blue);
    const auto owner = LayerOwner();
    LayerComponent layer(0, owner);
    // Green covers 30 to 39 across and 10 to 19 down, blue 35 to 44 and 15 to 24; they share a 5 x
    // 5 corner, where the later one in the list has to win.
    layer.tileSprites = {SpriteAt(*red, {0.f, 0.f}), SpriteAt(*green, {30.f, 10.f}), SpriteAt(*blue, {35.f, 15.f})};
    // The sprites carry their own world positions, so moving, turning and scaling the owner, even
    // followed by an Update, must leave the pixels expected below unchanged.
    owner->setPosition(20.f, 5.f);
    owner->setRotation(30.f);
    owner->setScale(2.f, 2.f);
    layer.Update(0.f);

    Canvas canvas(kCanvasWidth, kCanvasHeight, sf::Color::Black);
    layer.Draw(canvas.target());

    ExpectPixels(canvas, {
        {"first tile", 5, 5, sf::Color::Red},
        {"second tile", 32, 12, sf::Color::Green},
        {"third tile over the second", 37, 17, sf::Color::Blue},
        {"third tile", 43, 23, sf::Color::Blue},
        {"between the tiles", 20, 5, sf::Color::Black},
        {"below the tiles", 5, 25, sf::Color::Black},
    });
}

TEST(LayerComponent, ALayerWithoutTilesDrawsNothing) {
    UsePrivateDisplay();
    // Not black, so a draw that painted the target black would be noticed as well.
    const sf::Color background(10, 20, 30);
    Canvas canvas(kCanvasWidth, kCanvasHeight, background);
    LayerComponent layer(0, LayerOwner());

    layer.Draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    for (unsigned int y = 0; y < kCanvasHeight; ++y) {
        for (unsigned int x = 0; x < kCanvasWidth; ++x) {
            ASSERT_EQ(picture.getPixel(x, y), background) << "at " << x << ", " << y;
        }
    }
}

// At 1:1 each texel of a tile lands on its own pixel, its edge columns too.
TEST(LayerComponent, DrawnOneToOneEachTileShowsItsEdgeTexelsOnItsOwnEdgePixels) {
    UsePrivateDisplay();
    const auto tileset = GreenRedGreenTileset();
    LayerComponent layer(0, LayerOwner());
    FillWithMiddleTile(layer, *tileset);
    // Just large enough for the first three tiles of the top row at one pixel a unit; the rest
    // fall outside.
    Canvas canvas(3 * kSetTile, kSetTile, sf::Color::Black);

    layer.Draw(canvas.target());

    ExpectPixels(canvas, {
        {"first tile's first column", 0, 5, kEdgeLeft},
        {"first tile's second column", 1, 5, sf::Color::Red},
        {"first tile's next-to-last column", 38, 5, sf::Color::Red},
        {"first tile's last column", 39, 5, kEdgeRight},
        {"second tile's first column", 40, 5, kEdgeLeft},
        {"second tile's last column", 79, 39, kEdgeRight},
    });
}

// Scaled to a window manager's client area (1918 x 1055, so by 0.977 with
// bars at the sides), pixel centres fall on tile seams; none may show the
// tileset's neighbouring tile.
TEST(LayerComponent, DrawnScaledNoPixelShowsTheNeighbouringTileOfTheTileset) {
    UsePrivateDisplay();
    const auto tileset = GreenRedGreenTileset();
    LayerComponent layer(0, LayerOwner());
    FillWithMiddleTile(layer, *tileset);
    const sf::Vector2u window(1918, 1055);
    Canvas canvas(window.x, window.y, sf::Color::Black);
    // The scale is 1055 / 1080, so a 40-unit tile is about 39.07 pixels wide and its seams drift
    // across the pixel grid.
    canvas.target().setView(LetterboxView(window, {48.f * kSetTile, 27.f * kSetTile}));

    layer.Draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    int green = 0;
    std::string first;
    for (unsigned int y = 0; y < window.y; ++y) {
        for (unsigned int x = 0; x < window.x; ++x) {
            // The increment runs only for green pixels, so all of them are counted while the place
            // is kept for the first alone.
            if (picture.getPixel(x, y) == sf::Color::Green && green++ == 0) {
                first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(green, 0) << "first at " << first;
    // Counted in tiles this is column 24.5 and row 13.5, the middle of one, well away from its
    // coloured edge columns.
    const sf::Vector2i tileMiddle = canvas.target().mapCoordsToPixel({980.f, 540.f});
    EXPECT_EQ(picture.getPixel(static_cast<unsigned int>(tileMiddle.x), static_cast<unsigned int>(tileMiddle.y)),
              sf::Color::Red)
        << "the layer was drawn";
}
