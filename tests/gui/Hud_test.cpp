/*
 * Checks the strip of player badges along the top of a 1920 x 1080 picture: where they sit, what
 * they say, their colours and how many draws they cost. Most of the layout and wording comes from
 * static Hud functions that take a round entry or an area, so it is tested without drawing. The
 * other tests draw a Hud onto a Canvas, take a snapshot and look for colours in the areas those
 * same functions report. Rounds are either started from real player objects or filled in by hand
 * when fixed times are wanted.
 */
#include "gui/Hud.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/TileMapReader.h"
#include "gameplay/RoundRecord.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "rendering/PlayerColours.h"
#include "rendering/TextDrawing.h"
#include "support/Canvas.h"
#include "support/GlDrawCount.h"
#include "support/ProcessDisplay.h"
#include "support/TextLines.h"

namespace {

const sf::Color kArena(40, 40, 40);

// Starts a round with the given number of players, each active beforehand. Tests that need someone
// out change the player or the entry afterwards.
RoundRecord RoundOf(std::size_t players) {
    std::vector<std::shared_ptr<GameObject>> objects;
    for (std::size_t i = 0; i < players; ++i) {
        objects.push_back(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
        objects.back()->active = true;
    }
    RoundRecord round;
    round.Start(objects);
    return round;
}

std::shared_ptr<sf::Font> InstalledFont() {
    auto font = std::make_shared<sf::Font>();
    if (!font->loadFromFile(AssetManager::Instance()->fontPath)) {
        // ADD_FAILURE records the failure and carries on, since the fatal ASSERT macros cannot be
        // used in a function that returns a value. The caller still gets a font object, only
        // without a loaded face.
        ADD_FAILURE() << "no font at " << AssetManager::Instance()->fontPath;
    }
    return font;
}

// Four players, the second and fourth out, with times of a round under way.
RoundRecord RoundUnderWay() {
    RoundRecord round;
    for (int id = 0; id < 4; ++id) {
        // The times come out as 12.34, 24.68, 37.02 and 49.36, chosen so that rounding to one
        // decimal shows both ways: 12.3 down and 24.7 up. Ids 1 and 3 are odd and therefore out.
        round.entries.push_back({std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player), id,
                                 12.34f * static_cast<float>(id + 1), id % 2 == 1});
    }
    return round;
}

bool Near(sf::Color a, sf::Color b, int tolerance) {
    // The colour channels are unsigned bytes but are widened to int before the subtraction, so a
    // negative difference is handled properly by abs. Alpha is not compared.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Looks for an exact match, so the blended pixels at the edge of a letter do not count, but one
// solid pixel within a stroke is enough. The area must lie within the image, as getPixel does not
// check its coordinates. An empty area gives false.
bool AnyPixel(const sf::Image& image, sf::FloatRect area, sf::Color colour) {
    for (auto y = static_cast<unsigned int>(area.top); y < area.top + area.height; ++y) {
        for (auto x = static_cast<unsigned int>(area.left); x < area.left + area.width; ++x) {
            if (image.getPixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(Hud, TheBadgesOfOneToFourPlayersStayInTheTopEdgeClearOfEverySpawnerLampOfTheShippedMap) {
    std::string text = ReadWholeFile(std::string(TANDREL_SOURCE_DIR) + "/assets/Maps/topdowntest01.tmx");
    std::string error;
    const auto map = ParseTileMap(text.data(), error);
    ASSERT_TRUE(map) << error;
    std::vector<sf::FloatRect> lamps;
    for (const auto& group : map->objectGroups) {
        for (const auto& object : group.objects) {
            if (object.type == "Spawner") {
                lamps.emplace_back(static_cast<float>(object.x), static_cast<float>(object.y),
                                   static_cast<float>(object.width), static_cast<float>(object.height));
            }
        }
    }
    // Without any lamps the overlap checks below would pass without having compared anything.
    ASSERT_FALSE(lamps.empty());
    // The layout depends on the number of players, so each place is tried for each count, ten
    // badges altogether.
    for (std::size_t count = 1; count <= 4; ++count) {
        for (std::size_t i = 0; i < count; ++i) {
            const sf::FloatRect badge = Hud::BadgeArea(i, count);
            SCOPED_TRACE("badge " + std::to_string(i + 1) + " of " + std::to_string(count));
            EXPECT_LE(badge.top + badge.height, 48.f) << "along the top edge";
            EXPECT_GE(badge.left, 0.f);
            EXPECT_LE(badge.left + badge.width, 1920.f);
            for (const sf::FloatRect& lamp : lamps) {
                EXPECT_FALSE(badge.intersects(lamp)) << "over the lamp at " << lamp.left << ", " << lamp.top;
            }
            if (i > 0) {
                // Badges run from left to right, so comparing with the previous one is enough to
                // rule out overlaps. Touching edges are allowed.
                EXPECT_GE(badge.left, Hud::BadgeArea(i - 1, count).left + Hud::kBadgeWidth) << "overlaps";
            }
        }
    }
}

TEST(Hud, EachBadgeIsDrawnInItsPlayersColourAndAPlayerOutIsDimmed) {
    UsePrivateDisplay();
    RoundRecord round = RoundOf(2);
    // Switched off before Advance, because that step is what marks the player as out in the round.
    // Player 1 gains the one second that its badge then shows.
    round.entries[1].player->active = false;
    round.Advance(1.f);
    const Hud hud(round, InstalledFont());
    Canvas canvas(1920, 1080, kArena);

    hud.draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    const sf::FloatRect first = Hud::BadgeArea(0, 2);
    const sf::FloatRect second = Hud::BadgeArea(1, 2);
    // A point on the left edge ten pixels down is on the outline and well away from the corner.
    EXPECT_EQ(picture.getPixel(static_cast<unsigned>(first.left), static_cast<unsigned>(first.top + 10)),
              PlayerColour(0))
        << "player 1's outline";
    EXPECT_NE(picture.getPixel(static_cast<unsigned>(second.left), static_cast<unsigned>(second.top + 10)),
              PlayerColour(1))
        << "player 2 is out";
    // The text "P1 1.0 s" and the mark "IN" are in player 1's colour; player 2's text is grey.
    const sf::FloatRect firstInside(first.left + 4, first.top + 4, first.width - 8, first.height - 8);
    const sf::FloatRect secondInside(second.left + 4, second.top + 4, second.width - 8, second.height - 8);
    // The areas are drawn in by four pixels on each side to leave out the outline. A match for
    // player 1 must then come from its text or mark and not from the frame.
    EXPECT_TRUE(AnyPixel(picture, firstInside, PlayerColour(0)));
    EXPECT_FALSE(AnyPixel(picture, secondInside, PlayerColour(1)));
    EXPECT_EQ(picture.getPixel(960, 540), kArena) << "nothing beyond the badges";
}

TEST(Hud, EachBadgeSaysThePlayerAndItsTimeAndApartFromThemWhetherItIsInOrOut) {
    RoundRecord round = RoundUnderWay();
    const struct {
        std::size_t entry;
        const char* text;
        const char* mark;
    } cases[] = {
        {0, "P1 12.3 s", "IN"},
        {1, "P2 24.7 s", "OUT"},
        {2, "P3 37.0 s", "IN"},
        {3, "P4 49.4 s", "OUT"},
    };
    // The text and the mark are separate strings because they are drawn separately, at opposite
    // ends of the badge. The text carries the time and never says whether the player is out.
    for (const auto& expected : cases) {
        const RoundRecord::Entry& entry = round.entries[expected.entry];
        EXPECT_EQ(Hud::BadgeText(entry), expected.text);
        EXPECT_EQ(Hud::BadgeMark(entry), expected.mark) << expected.text;
    }
    // Only the entry's flag changes here, so the mark has to be worked out from the entry at each
    // call.
    round.entries[0].out = true;
    EXPECT_EQ(Hud::BadgeMark(round.entries[0]), "OUT") << "the mark follows the player";
    EXPECT_EQ(Hud::MarkColour(round.entries[0]), Hud::MarkColour(round.entries[1])) << "every out mark alike";
    EXPECT_NE(Hud::MarkColour(round.entries[2]), Hud::MarkColour(round.entries[1]));
}

TEST(Hud, TheMarkSitsAtTheBadgesRightEdgeClearOfTheLongestTime) {
    UsePrivateDisplay();
    RoundRecord round = RoundOf(1);
    // A far longer time than the other tests use, giving the widest text that has to fit beside
    // the wider of the two marks, OUT.
    round.entries[0].seconds = 9999.9f;
    round.entries[0].out = true;
    const Hud hud(round, InstalledFont());
    Canvas canvas(1920, 1080, kArena);

    hud.draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    const sf::FloatRect badge = Hud::BadgeArea(0, 1);
    const sf::Color markColour = Hud::MarkColour(round.entries[0]);
    // The mark's pixels lie in the badge's right third; the grey time's in its left part.
    float markLeft = badge.left + badge.width;
    // Both start at the opposite extreme from what is searched for. If no pixel of the mark is
    // found, markLeft stays at the badge's right edge and the check that the mark is drawn fails.
    float textRight = badge.left;
    for (auto y = static_cast<unsigned int>(badge.top) + 4; y < badge.top + badge.height - 4; ++y) {
        for (auto x = static_cast<unsigned int>(badge.left) + 4; x < badge.left + badge.width - 4; ++x) {
            const sf::Color pixel = picture.getPixel(x, y);
            // The mark is matched exactly and first, so its pixels are not taken for text. The
            // text's grey is allowed a tolerance of 10 per channel.
            if (pixel == markColour) {
                markLeft = std::min(markLeft, static_cast<float>(x));
            } else if (Near(pixel, sf::Color(150, 150, 150), 10)) {
                textRight = std::max(textRight, static_cast<float>(x));
            }
        }
    }
    EXPECT_GT(markLeft, badge.left + badge.width * 2.f / 3.f) << "the mark stands at the right";
    EXPECT_LT(markLeft, badge.left + badge.width) << "the mark is drawn";
    EXPECT_LT(textRight + 4.f, markLeft) << "the time runs into the mark";
}

namespace {

const unsigned int kWidth = 1920;
// The canvas is only as tall as the strip that the badges must stay within, which keeps the pixel
// comparison small.
const unsigned int kHeight = 48;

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
        // This reference picture finishes one badge before starting the next. Hud::draw instead
        // sends the fills together and then the edges together, which gives the same picture only
        // because badges do not overlap.
        oneByOne.target().draw(Hud::Badge(round.entries[i], area));
        DrawTextLine(oneByOne.target(), font.get(), Hud::BadgeText(round.entries[i]), Hud::kTextSize,
                     Hud::TextColour(round.entries[i]), Hud::TextPosition(area));
        DrawTextLine(oneByOne.target(), font.get(), Hud::BadgeMark(round.entries[i]), Hud::kTextSize,
                     Hud::MarkColour(round.entries[i]), Hud::MarkPosition(area), TextAlign::Right);
    }
    Canvas batched(kWidth, kHeight, sf::Color::Black);
    // Read after the canvas is set up and right before drawing, so the difference counts only what
    // hud.draw sends. For four players that is 2 + 2 * 4 = 10.
    const std::size_t drawsBefore = GlDrawCalls();
    hud.draw(batched.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 2 + 2 * round.entries.size()) << "fills, edges, and a text and a mark each";
    const sf::Image expected = oneByOne.Snapshot();
    const sf::Image seen = batched.Snapshot();
    int differing = 0;
    for (unsigned int y = 0; y < kHeight; ++y) {
        for (unsigned int x = 0; x < kWidth; ++x) {
            // Differences are added up and checked once, as a separate expectation for each of the
            // 92,160 pixels could flood the output with failures.
            differing += seen.getPixel(x, y) != expected.getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    const sf::FloatRect first = Hud::BadgeArea(0, round.entries.size());
    // Two empty pictures would also be equal, so this makes sure that something was drawn in the
    // reference.
    EXPECT_NE(expected.getPixel(static_cast<unsigned int>(first.left) + 1, static_cast<unsigned int>(first.top) + 1),
              sf::Color::Black)
        << "the first badge's edge is drawn";
}
