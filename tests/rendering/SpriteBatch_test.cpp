/*
 * Checks that sprites drawn through SpriteBatch give the same pixels as sprites drawn straight to
 * the target, and that grouping them does not change what lies on top. The picture tests render
 * one arrangement twice, once straight and once between Begin and Flush, and compare the two
 * snapshots. The order tests overlap coloured squares and probe points where they meet; where
 * draws are counted, the growth of GlDrawCalls() tells how many pieces went out. One test goes
 * through RenderManager, where sprites share the frame with a component that draws itself.
 */
#include "rendering/SpriteBatch.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "support/Canvas.h"
#include "support/GlDrawCount.h"
#include "support/ProcessDisplay.h"

namespace {

const unsigned int kCanvasSize = 96;
// The pattern multiplies a coordinate by 16 and stores it in 8 bits: 15 * 16 = 240 still fits, but
// a larger texture would wrap round and repeat colours.
const unsigned int kTextureSize = 16;

// Every texel its own colour, so a sprite showing the wrong part of its
// texture, or showing it turned, gives a different picture.
std::shared_ptr<sf::Texture> PatternTexture() {
    sf::Image image;
    image.create(kTextureSize, kTextureSize);
    for (unsigned int y = 0; y < kTextureSize; ++y) {
        for (unsigned int x = 0; x < kTextureSize; ++x) {
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 16), static_cast<sf::Uint8>(y * 16), 200));
        }
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromImage(image)) {
        throw std::runtime_error("cannot create a texture");
    }
    return texture;
}

struct SpriteCase {
    // Becomes part of the GoogleTest test name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(sf::Sprite&)> arrange;
};

const std::vector<SpriteCase> kSpriteCases = {
    {"AtWholePixels", [](sf::Sprite& s) { s.setPosition(10.f, 20.f); }},
    {"BetweenPixels", [](sf::Sprite& s) { s.setPosition(10.37f, 20.81f); }},
    // Edges and the diagonal through pixel centres: which triangle takes
    // such a pixel depends on how the rectangle is cut and from which corner.
    {"EdgesOnPixelCentres", [](sf::Sprite& s) { s.setPosition(10.5f, 20.5f); }},
    {"AtQuarterPixels", [](sf::Sprite& s) { s.setPosition(10.25f, 20.75f); }},
    {"TurnedAQuarterOnPixelCentres",
     [](sf::Sprite& s) {
         s.setOrigin(8.f, 8.f);
         s.setPosition(40.5f, 40.5f);
         s.setRotation(90.f);
     }},
    {"TurnedAboutItsCentre",
     [](sf::Sprite& s) {
         s.setOrigin(8.f, 8.f);
         s.setPosition(40.3f, 40.6f);
         s.setRotation(33.f);
     }},
    {"ScaledAndMirroredByItsTextureRectangle",
     [](sf::Sprite& s) {
         // A width of -10 from the left edge 12 shows texel columns 11 down to 2, mirrored. The
         // sprite still measures 10 by 12, so with the scale it covers 25 by 21 pixels from (5.5,
         // 5.5).
         s.setTextureRect({12, 2, -10, 12});
         s.setPosition(5.5f, 5.5f);
         s.setScale(2.5f, 1.75f);
     }},
    {"TintedAndSeeThrough",
     [](sf::Sprite& s) {
         s.setColor(sf::Color(255, 128, 64, 100));
         s.setPosition(30.f, 12.2f);
     }},
};

void PrintTo(const SpriteCase& sprite, std::ostream* out) {
    *out << sprite.name;
}

class SpriteBatchPicture : public testing::TestWithParam<SpriteCase> {};

// Fills its rectangle; drawn by the target itself, not through a batch.
class RectangleComponent : public RenderComponent {
public:
    RectangleComponent(int layer, std::shared_ptr<GameObject> owner, sf::FloatRect area, sf::Color colour)
        : RenderComponent(layer, std::move(owner)), shape({area.width, area.height}) {
        shape.setPosition(area.left, area.top);
        shape.setFillColor(colour);
    }

    void Draw(sf::RenderTarget& target) override { target.draw(shape); }

    sf::RectangleShape shape;
};

// Builds a component whose sprite has its top left corner at topLeft. sf::Sprite keeps a pointer
// to the texture, not a copy, so the caller must keep the texture alive while the component is
// drawn.
std::shared_ptr<SpriteComponent> SpriteOn(int layer, const sf::Texture& texture, sf::Vector2f topLeft) {
    const auto owner = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player, topLeft);
    owner->active = true;
    auto component = std::make_shared<SpriteComponent>(layer, owner);
    component->SetSprite(std::make_shared<sf::Sprite>(texture));
    // SetSprite centres the sprite on the owner, and this update is what brings its corner there.
    // Without it a 20 by 20 sprite for (20, 20) would start at (10, 10).
    component->Update(0.f);
    return component;
}

}  // namespace

TEST_P(SpriteBatchPicture, ABatchedSpriteCoversExactlyThePixelsItCoversDrawnAlone) {
    UsePrivateDisplay();
    const auto texture = PatternTexture();
    sf::Sprite sprite(*texture);
    GetParam().arrange(sprite);

    Canvas alone(kCanvasSize, kCanvasSize, sf::Color::Black);
    alone.target().draw(sprite);
    Canvas batched(kCanvasSize, kCanvasSize, sf::Color::Black);
    SpriteBatch batch;
    batch.Begin(batched.target());
    batch.Add(sprite);
    batch.Flush();

    const sf::Image expected = alone.Snapshot();
    const sf::Image seen = batched.Snapshot();
    int differing = 0;
    int covered = 0;
    for (unsigned int y = 0; y < kCanvasSize; ++y) {
        for (unsigned int x = 0; x < kCanvasSize; ++x) {
            differing += seen.getPixel(x, y) != expected.getPixel(x, y) ? 1 : 0;
            // Keeps the test from passing on two empty pictures. The pattern's blue is 200 in
            // every texel, and even the tinted case leaves about 200 * 64/255 * 100/255, or 20, so
            // a covered pixel differs from black.
            covered += expected.getPixel(x, y) != sf::Color::Black ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(covered, 0);
}

INSTANTIATE_TEST_SUITE_P(SpriteBatch, SpriteBatchPicture, testing::ValuesIn(kSpriteCases),
                         [](const testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

// Whether a pixel whose centre falls exactly on a texel's edge shows the
// texel before or after it depends on the corner the renderer works the
// triangle's texture coordinates out from, and only shows with some places
// among many: two thousand see-through sprites at half and quarter pixels over
// the whole play area, drawn in one batch and one draw each.
TEST(SpriteBatch, ManySeeThroughSpritesAtHalfAndQuarterPixelsLookAsDrawnOneByOne) {
    UsePrivateDisplay();
    const unsigned int kWidth = 1920;
    const unsigned int kHeight = 1080;
    const int kSprites = 2000;
    const float kQuarter = 0.25f;
    sf::Image image;
    image.create(kTextureSize, kTextureSize);
    for (unsigned int y = 0; y < kTextureSize; ++y) {
        for (unsigned int x = 0; x < kTextureSize; ++x) {
            // Odd only where x and y are both odd, so 64 of the 256 texels are opaque and the rest
            // half see-through. Picking a wrong neighbour can then change the alpha as well as the
            // colour.
            const auto alpha = static_cast<sf::Uint8>((x * y) % 2 == 1 ? 255 : 128);
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 16), static_cast<sf::Uint8>(y * 16), 200, alpha));
        }
    }
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image));
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < kSprites; ++i) {
        sf::Sprite sprite(texture);
        sprite.setOrigin(8.f, 8.f);
        // Spreads the sprites over quarter pixels, wrapped so that they stay on the canvas. Across
        // there are (1920 - 16) * 4 = 7616 places: sprite 7 gets 8659 % 7616 = 1043 quarters, a
        // left edge at 260.75. Quarters are exact in a float, so the positions carry no rounding.
        const int quartersAcross = (i * 1237) % static_cast<int>((kWidth - kTextureSize) * 4);
        const int quartersDown = (i * 719) % static_cast<int>((kHeight - kTextureSize) * 4);
        sprite.setPosition(8.f + static_cast<float>(quartersAcross) * kQuarter,
                           8.f + static_cast<float>(quartersDown) * kQuarter);
        sprites.push_back(sprite);
    }

    Canvas alone(kWidth, kHeight, sf::Color::Black);
    for (const sf::Sprite& sprite : sprites) {
        alone.target().draw(sprite);
    }
    Canvas batched(kWidth, kHeight, sf::Color::Black);
    SpriteBatch batch;
    batch.Begin(batched.target());
    // Same order as the loop above, because overlapping see-through sprites blend to other colours
    // in another order.
    for (const sf::Sprite& sprite : sprites) {
        batch.Add(sprite);
    }
    batch.Flush();

    EXPECT_EQ(DifferingPixels(batched.Snapshot(), alone.Snapshot()), 0);
}

// A change of texture ends a run: two reds, the green, and a red again make three draws. The last
// red cannot join the first two, since it has to cover the green at (25, 25).
TEST(SpriteBatch, ARunOfOneTextureIsOneDrawAndLaterSpritesStillCoverEarlierOnes) {
    UsePrivateDisplay();
    const auto red = SolidTexture(20, 20, sf::Color::Red);
    const auto green = SolidTexture(20, 20, sf::Color::Green);
    Canvas canvas(kCanvasSize, kCanvasSize, sf::Color::Black);
    SpriteBatch batch;

    const std::size_t drawsBefore = GlDrawCalls();
    batch.Begin(canvas.target());
    batch.Add(*SpriteAt(*red, {0.f, 0.f}));
    batch.Add(*SpriteAt(*red, {40.f, 0.f}));
    batch.Add(*SpriteAt(*green, {10.f, 10.f}));
    batch.Add(*SpriteAt(*red, {20.f, 20.f}));
    batch.Flush();
    // Nothing is left to draw here; a second flush that repeated the last run would raise the
    // count above 3.
    batch.Flush();

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 3u);
    ExpectPixels(canvas, {
        {"first red sprite", 5, 5, sf::Color::Red},
        {"second red sprite, in the same draw", 45, 5, sf::Color::Red},
        {"green over the first red", 15, 15, sf::Color::Green},
        {"the last red over the green", 25, 25, sf::Color::Red},
        {"nothing drawn", 80, 80, sf::Color::Black},
    });
}

// A long run of one texture goes out in pieces: on both sides of each
// piece's end, and of the length past which the pieces are shorter, the
// number of draws, and the run's last sprite still on top.
TEST(SpriteBatch, ALongRunOfOneTextureGoesOutInPiecesOfAtMostTheMostSpritesADraw) {
    UsePrivateDisplay();
    const std::size_t most = SpriteBatch::kMostSpritesPerDraw;
    const std::size_t longRun = SpriteBatch::kLongRunSprites;
    const std::size_t shorter = SpriteBatch::kMostSpritesPerDrawInALongRun;
    ASSERT_EQ(longRun % most, 0u);
    ASSERT_LT(shorter, most);
    // The expected draws are the sprites divided by the piece length, rounded up, and past longRun
    // the whole run is counted in shorter pieces. Taking 12, 6 and 4 as example lengths for
    // longRun, most and shorter, 12 sprites make 2 draws, 13 make (12 + 4) / 4 = 4, 16 also make
    // 4, and 17 make 5. The last two rows hold when shorter divides longRun.
    const struct {
        std::size_t sprites;
        std::size_t draws;
    } kRuns[] = {
        {1, 1},
        {most - 1, 1},
        {most, 1},
        {most + 1, 2},
        {2 * most, 2},
        {2 * most + 1, 3},
        {longRun, longRun / most},
        {longRun + 1, (longRun + shorter) / shorter},
        {longRun + shorter, (longRun + shorter) / shorter},
        {longRun + shorter + 1, (longRun + shorter) / shorter + 1},
    };
    const auto white = SolidTexture(20, 20, sf::Color::White);
    sf::Sprite earlier(*white);
    earlier.setColor(sf::Color::Red);
    sf::Sprite last(*white);
    last.setPosition(30.f, 30.f);
    last.setColor(sf::Color::Blue);
    for (const auto& run : kRuns) {
        SCOPED_TRACE(std::to_string(run.sprites) + " sprites");
        Canvas canvas(kCanvasSize, kCanvasSize, sf::Color::Black);
        SpriteBatch batch;
        batch.Begin(canvas.target());
        const std::size_t drawsBefore = GlDrawCalls();
        // Starts at 1 because the last sprite, added after the loop, counts towards the run.
        for (std::size_t i = 1; i < run.sprites; ++i) {
            // The squares with x from 16 to 35 lie under the probe at (35, 35). Their red is a
            // tint on the same white texture, so the blue sprite still belongs to their run.
            earlier.setPosition(static_cast<float>(i % 40), 25.f);
            batch.Add(earlier);
        }
        batch.Add(last);
        batch.Flush();

        EXPECT_EQ(GlDrawCalls() - drawsBefore, run.draws);
        ExpectPixels(canvas, {{"the last sprite over the others", 35, 35, sf::Color::Blue}});
    }
}

// Both sprites share a texture, but the rectangle lies between them. If the first red were held
// back past layer 2, (15, 15) would be red; if the second went out before it, (25, 25) would be
// blue.
TEST(SpriteBatch, AComponentThatDrawsItselfKeepsItsPlaceBetweenSpritesOfOneTexture) {
    UsePrivateDisplay();
    const auto red = SolidTexture(20, 20, sf::Color::Red);
    const auto owner = std::make_shared<GameObject>("Background", ObjectTag::Level | ObjectTag::Background);
    owner->active = true;
    RenderManager* manager = RenderManager::Instance();
    manager->Add(SpriteOn(1, *red, {0.f, 0.f}));
    manager->Add(std::make_shared<RectangleComponent>(2, owner, sf::FloatRect(10.f, 10.f, 20.f, 20.f),
                                                      sf::Color::Blue));
    manager->Add(SpriteOn(3, *red, {20.f, 20.f}));

    Canvas canvas(kCanvasSize, kCanvasSize, sf::Color::Black);
    manager->Draw(canvas.target());

    ExpectPixels(canvas, {
        {"layer 1 alone", 5, 5, sf::Color::Red},
        {"layer 2 over layer 1", 15, 15, sf::Color::Blue},
        {"layer 3 over layer 2", 25, 25, sf::Color::Red},
    });
}

TEST(SpriteBatch, ShapesAndBuiltTrianglesKeepTheirPlaceAmongTheSpritesAndShapesInARunShareOneDraw) {
    UsePrivateDisplay();
    const auto red = SolidTexture(20, 20, sf::Color::Red);
    const auto yellow = SolidTexture(20, 20, sf::Color::Yellow);
    std::vector<sf::Vertex> built;
    // Builds the corners without drawing them. Vertices hold positions, colours and texture
    // coordinates but no texture, so AddBuilt is given the texture separately.
    SpriteBatch::AppendCorners(*SpriteAt(*yellow, {30.f, 30.f}), built);
    sf::RectangleShape blue({20.f, 20.f});
    blue.setPosition(10.f, 10.f);
    blue.setFillColor(sf::Color::Blue);
    sf::RectangleShape greenEdge({20.f, 20.f});
    greenEdge.setPosition(14.f, 14.f);
    // With a transparent fill just the outline shows. It grows outwards by 3 and fills 11 to 14 on
    // the left, so the probe at (12, 20) sees green over blue.
    greenEdge.setFillColor(sf::Color::Transparent);
    greenEdge.setOutlineThickness(3.f);
    greenEdge.setOutlineColor(sf::Color::Green);
    Canvas canvas(kCanvasSize, kCanvasSize, sf::Color::Black);
    SpriteBatch batch;

    const std::size_t drawsBefore = GlDrawCalls();
    batch.Begin(canvas.target());
    batch.Add(*SpriteAt(*red, {0.f, 0.f}));
    batch.Shapes().AddFill(blue);
    batch.Shapes().AddOutlineInTurn(greenEdge, ShapeBatch::OutlineOf(greenEdge));
    batch.Add(*SpriteAt(*red, {20.f, 20.f}));
    batch.AddBuilt(yellow.get(), built);
    batch.Add(*SpriteAt(*red, {45.f, 45.f}));
    batch.Flush();

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 5u) << "red, both shapes, red, the built yellow, red";
    ExpectPixels(canvas, {
        {"the first red alone", 5, 5, sf::Color::Red},
        {"blue over the first red", 15, 15, sf::Color::Blue},
        {"the green edge over blue", 12, 20, sf::Color::Green},
        {"the second red over blue", 25, 25, sf::Color::Red},
        {"the built yellow over the second red", 35, 35, sf::Color::Yellow},
        {"the last red over the built yellow", 47, 47, sf::Color::Red},
    });
}
