/*
 * Compares a HUD drawn in one go with a reference in which each badge is drawn and followed at
 * once by its text. The reference takes its areas, colours and text places from Hud's own static
 * functions, so what is tested is the batching and its draw count, not the layout.
 */
#include "rendering/Hud.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <memory>

#include "assets/AssetManager.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "rendering/TextDrawing.h"
#include "support/Canvas.h"
#include "support/GlDrawCount.h"
#include "support/ProcessDisplay.h"

namespace {

const unsigned int kWidth = 1920;
const unsigned int kHeight = 48;

// Four players, two of them out, with times of a round under way.
RoundRecord RoundUnderWay() {
    RoundRecord round;
    for (int id = 0; id < 4; ++id) {
        // The times come to 12.34, 24.68, 37.02 and 49.36, and the last field is true for ids 1
        // and 3.
        round.entries.push_back({std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player), id,
                                 12.34f * static_cast<float>(id + 1), id % 2 == 1});
    }
    return round;
}

}  // namespace

TEST(Hud, TheBadgesGoOutInTwoDrawsAndLookAsWhenDrawnOneByOne) {
    UsePrivateDisplay();
    const RoundRecord round = RoundUnderWay();
    auto font = std::make_shared<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    const Hud hud(round, font);

    Canvas oneByOne(kWidth, kHeight, sf::Color::Black);
    for (std::size_t i = 0; i < round.entries.size(); ++i) {
        const sf::FloatRect area = Hud::BadgeArea(i, round.entries.size());
        oneByOne.target().draw(Hud::Badge(round.entries[i], area));
        DrawTextLine(oneByOne.target(), font.get(), Hud::BadgeText(round.entries[i]), Hud::kTextSize,
                     Hud::TextColour(round.entries[i]), Hud::TextPosition(area));
    }
    Canvas batched(kWidth, kHeight, sf::Color::Black);
    const std::size_t drawsBefore = GlDrawCalls();
    hud.draw(batched.target());

    // For the four entries this allows exactly 6 calls: the badges share two, while each text
    // still takes its own.
    EXPECT_EQ(GlDrawCalls() - drawsBefore, 2 + round.entries.size()) << "fills, edges, and one text each";
    const sf::Image expected = oneByOne.Snapshot();
    const sf::Image seen = batched.Snapshot();
    int differing = 0;
    for (unsigned int y = 0; y < kHeight; ++y) {
        for (unsigned int x = 0; x < kWidth; ++x) {
            differing += seen.getPixel(x, y) != expected.getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    const sf::FloatRect first = Hud::BadgeArea(0, round.entries.size());
    // One pixel in from the corner, so on the badge's edge; it also shows that the equal pictures
    // are not both empty.
    EXPECT_NE(expected.getPixel(static_cast<unsigned int>(first.left) + 1, static_cast<unsigned int>(first.top) + 1),
              sf::Color::Black)
        << "the first badge's edge is drawn";
}
