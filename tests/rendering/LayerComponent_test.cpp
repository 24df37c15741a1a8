#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "rendering/LayerComponent.h"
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
    layer.tileSprites = {SpriteAt(*red, {0.f, 0.f}), SpriteAt(*green, {30.f, 10.f}), SpriteAt(*blue, {35.f, 15.f})};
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
