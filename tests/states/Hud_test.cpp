/*
 * Checks the row of player badges shown over play: where they lie, what they say and in which
 * colours, and that batching draws and keeping shapes between frames leaves the picture unchanged.
 * Rounds are built by hand and given to a Hud, which is drawn on a canvas whose snapshot is then
 * read pixel by pixel. The Hud shows changes made to its round after it was built, so the round
 * has to outlive it. Its static functions supply the areas, texts and colours, and several tests
 * use them without drawing at all.
 */
#include "states/Hud.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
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

// The players start active because a round counts an inactive one as out when it advances. The
// record shares ownership of them, so they survive the local list.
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
    // Reported without stopping, so the caller still gets a font object, though an empty one, and
    // the reason stands in the test's output.
    if (!font->loadFromFile(AssetManager::Instance()->fontPath)) {
        ADD_FAILURE() << "no font at " << AssetManager::Instance()->fontPath;
    }
    return font;
}

// Four players, the second and fourth out, with times of a round under way.
RoundRecord RoundUnderWay() {
    // Fills the entries directly, which allows chosen ids and times: 12.34, 24.68, 37.02 and 49.36
    // seconds. Odd ids are out, which makes them players 2 and 4.
    RoundRecord round;
    for (int id = 0; id < 4; ++id) {
        round.entries.push_back({std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player), id,
                                 12.34f * static_cast<float>(id + 1), id % 2 == 1});
    }
    return round;
}

// The channels are promoted to int before the subtraction, so a darker first colour gives a
// negative difference and doesn't wrap round. Alpha is not compared.
bool Near(sf::Color a, sf::Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Looks for the exact colour, so the blended pixels at the edges of letters don't count. The area
// must lie within the image, as getPixel doesn't check its coordinates.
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
    // With no lamp found, the overlap checks below would pass without having compared anything.
    ASSERT_FALSE(lamps.empty());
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
                // Strictly greater, so a badge that begins exactly where its neighbour ends fails
                // as well.
                EXPECT_GT(badge.left, Hud::BadgeArea(i - 1, count).left + Hud::kBadgeWidth) << "touches or overlaps";
            }
        }
        const sf::FloatRect last = Hud::BadgeArea(count - 1, count);
        // The middle between the first badge's left edge and the last one's right edge has to be
        // 960, half the field's width.
        EXPECT_FLOAT_EQ((Hud::BadgeArea(0, count).left + last.left + last.width) / 2.f, 960.f)
            << count << " badges centred on the field";
    }
}

TEST(Hud, EachBadgeIsDrawnInItsPlayersColourAndAPlayerOutIsDimmed) {
    UsePrivateDisplay();
    RoundRecord round = RoundOf(2);
    // Being inactive doesn't change the record by itself. The next Advance marks the player as
    // out, and the same step gives player 1 its 1.0 s.
    round.entries[1].player->active = false;
    round.Advance(1.f);
    const Hud hud(round, InstalledFont());
    Canvas canvas(1920, 1080, kArena);

    hud.draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    const sf::FloatRect first = Hud::BadgeArea(0, 2);
    const sf::FloatRect second = Hud::BadgeArea(1, 2);
    // Samples the outline in the badge's leftmost column, ten pixels down and so away from the
    // corner.
    EXPECT_EQ(picture.getPixel(static_cast<unsigned>(first.left), static_cast<unsigned>(first.top + 10)),
              PlayerColour(0))
        << "player 1's outline";
    EXPECT_NE(picture.getPixel(static_cast<unsigned>(second.left), static_cast<unsigned>(second.top + 10)),
              PlayerColour(1))
        << "player 2 is out";
    // The text "P1 1.0 s" and the mark "IN" are in player 1's colour; player 2's text is grey.
    const sf::FloatRect firstInside(first.left + 4, first.top + 4, first.width - 8, first.height - 8);
    const sf::FloatRect secondInside(second.left + 4, second.top + 4, second.width - 8, second.height - 8);
    // The inner areas leave four pixels off each side, so the outlines can't supply the colour and
    // only the text and the mark can.
    EXPECT_TRUE(AnyPixel(picture, firstInside, PlayerColour(0)));
    EXPECT_FALSE(AnyPixel(picture, secondInside, PlayerColour(1)));
    EXPECT_EQ(picture.getPixel(960, 540), kArena) << "nothing beyond the badges";
}

// The expected edge of a player who is out is written as numbers, which keeps the test from
// repeating the halving it checks. A red of 111, for example, is half of 222 or 223.
struct BadgeCase {
    int playerId;
    bool out;
    sf::Color edge;
};

TEST(Hud, EachBadgeHasItsPlayersColourWhateverItsPlaceAndHalfOfItOnceThePlayerIsOut) {
    UsePrivateDisplay();
    // A map may list its players in any order; the badges follow the round's.
    const std::vector<BadgeCase> badges = {
        {2, false, PlayerColour(2)},
        {0, true, {111, 31, 31}},
        {3, false, PlayerColour(3)},
        {1, true, {29, 62, 116}},
    };
    RoundRecord round;
    // Place and player differ in each row: the first badge belongs to id 2. A HUD that coloured by
    // place would therefore fail.
    for (const auto& badge : badges) {
        round.entries.push_back({std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player),
                                 badge.playerId, 1.f, badge.out});
    }
    const Hud hud(round, InstalledFont());
    Canvas canvas(1920, 1080, kArena);

    hud.draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    for (std::size_t i = 0; i < badges.size(); ++i) {
        const sf::FloatRect area = Hud::BadgeArea(i, badges.size());
        EXPECT_EQ(picture.getPixel(static_cast<unsigned>(area.left), static_cast<unsigned>(area.top + 10)),
                  badges[i].edge)
            << "badge " << i + 1 << ", player " << badges[i].playerId + 1;
    }
}

// Times are rounded to the nearest tenth, not cut off: 24.68 reads 24.7 and 37.02 reads 37.0.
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
    for (const auto& expected : cases) {
        const RoundRecord::Entry& entry = round.entries[expected.entry];
        EXPECT_EQ(Hud::BadgeText(entry), expected.text);
        EXPECT_EQ(Hud::BadgeMark(entry), expected.mark) << expected.text;
    }
    // The functions read the entry at each call, so the change shows at once. The mark's colour
    // for a player who is out doesn't depend on who it is, unlike the badge's edge.
    round.entries[0].out = true;
    EXPECT_EQ(Hud::BadgeMark(round.entries[0]), "OUT") << "the mark follows the player";
    EXPECT_EQ(Hud::MarkColour(round.entries[0]), Hud::MarkColour(round.entries[1])) << "every out mark alike";
    EXPECT_NE(Hud::MarkColour(round.entries[2]), Hud::MarkColour(round.entries[1]));
}

TEST(Hud, TheMarkSitsAtTheBadgesRightEdgeClearOfTheLongestTime) {
    UsePrivateDisplay();
    RoundRecord round = RoundOf(1);
    // Wide enough to bring the text close to the mark. Being out gives the time a grey that can be
    // told from the mark's colour.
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
    // Both limits start at the opposite edge and move inwards as pixels are found. If no mark is
    // drawn, markLeft stays at the badge's right edge and the check for a drawn mark fails.
    float textRight = badge.left;
    for (auto y = static_cast<unsigned int>(badge.top) + 4; y < badge.top + badge.height - 4; ++y) {
        for (auto x = static_cast<unsigned int>(badge.left) + 4; x < badge.left + badge.width - 4; ++x) {
            const sf::Color pixel = picture.getPixel(x, y);
            // The mark is matched exactly and before the grey. The grey has a tolerance of 10, so
            // that slightly blended pixels of the time count too.
            if (pixel == markColour) {
                markLeft = std::min(markLeft, static_cast<float>(x));
            } else if (Near(pixel, sf::Color(150, 150, 150), 10)) {
                textRight = std::max(textRight, static_cast<float>(x));
            }
        }
    }
    EXPECT_GT(markLeft, badge.left + badge.width * 2.f / 3.f) << "the mark stands at the right";
    EXPECT_LT(markLeft, badge.left + badge.width) << "the mark is drawn";
    // Asks for more than four pixels between the last grey pixel and the first one of the mark.
    EXPECT_LT(textRight + 4.f, markLeft) << "the time runs into the mark";
}

namespace {

// Just tall enough for the row of badges, whose lower edge stays within 48 pixels.
const unsigned int kWidth = 1920;
const unsigned int kHeight = 48;

}  // namespace

TEST(Hud, TheBadgesGoOutInThreeDrawsAndLookAsWhenDrawnOneByOne) {
    UsePrivateDisplay();
    const RoundRecord round = RoundUnderWay();
    auto font = std::make_shared<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    const Hud hud(round, font);

    // The reference picture finishes one badge before it starts the next, while the HUD draws all
    // fills, then all edges, then all texts. Both can match exactly because badges don't overlap,
    // so the order between them has no effect.
    Canvas oneByOne(kWidth, kHeight, sf::Color::Black);
    for (std::size_t i = 0; i < round.entries.size(); ++i) {
        const sf::FloatRect area = Hud::BadgeArea(i, round.entries.size());
        oneByOne.target().draw(Hud::Badge(round.entries[i], area));
        DrawTextLine(oneByOne.target(), font.get(), Hud::BadgeText(round.entries[i]), Hud::kTextSize,
                     Hud::TextColour(round.entries[i]), Hud::TextPosition(area));
        DrawTextLine(oneByOne.target(), font.get(), Hud::BadgeMark(round.entries[i]), Hud::kTextSize,
                     Hud::MarkColour(round.entries[i]), Hud::MarkPosition(area), TextAlign::Right);
    }
    Canvas batched(kWidth, kHeight, sf::Color::Black);
    // The counter keeps running, so the HUD's share is the difference. It is taken around the draw
    // alone, before any snapshot.
    const std::size_t drawsBefore = GlDrawCalls();
    hud.draw(batched.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 3u) << "fills, edges, and every text and mark";
    const sf::Image expected = oneByOne.Snapshot();
    EXPECT_EQ(DifferingPixels(batched.Snapshot(), expected), 0);
    const sf::FloatRect first = Hud::BadgeArea(0, round.entries.size());
    // Guards the comparison above: two blank pictures would be equal as well.
    EXPECT_NE(expected.getPixel(static_cast<unsigned int>(first.left) + 1, static_cast<unsigned int>(first.top) + 1),
              sf::Color::Black)
        << "the first badge's edge is drawn";
}

TEST(Hud, TheDeflectBarFillsItsBadgesFootInThePlayersColourAsTheKeyRecovers) {
    RoundRecord round = RoundUnderWay();
    // One value for each player. Players 2 and 4, with 0.25 and 1, are out, so the dimmed bar is
    // checked at two widths.
    const float readiness[] = {0.f, 0.25f, 0.5f, 1.f};
    for (std::size_t i = 0; i < round.entries.size(); ++i) {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        RoundRecord::Entry& entry = round.entries[i];
        entry.deflectReady = readiness[i];
        const sf::FloatRect area = Hud::BadgeArea(i, round.entries.size());

        const sf::RectangleShape bar = Hud::DeflectBar(entry, area);

        const sf::FloatRect box = bar.getGlobalBounds();
        // The badge's edge takes two pixels on each side, so a full bar is four narrower than the
        // badge, and at 0.5 it is half of that.
        EXPECT_NEAR(box.width, (area.width - 4.f) * readiness[i], 1e-3f);
        EXPECT_NEAR(box.top + box.height, area.top + area.height - 2.f, 1e-3f) << "inside the badge's edge";
        EXPECT_NEAR(box.left, area.left + 2.f, 1e-3f);
        const sf::Color colour = PlayerColour(entry.playerId);
        // Whole-number halving of each channel, the same dimming as for the edge of a badge whose
        // player is out.
        EXPECT_EQ(bar.getFillColor(), entry.out ? sf::Color(colour.r / 2, colour.g / 2, colour.b / 2) : colour);
    }
}

TEST(Hud, ATakedownIsAnnouncedForTwoSecondsAsWhoTookOutWhom) {
    RoundRecord round = RoundUnderWay();
    // Each holds the taker's id, the victim's id and the time. Ids count from 0, so {1, 2, 3}
    // reads "P2 took out P3".
    round.takedowns = {{1, 2, 3.f}, {3, 0, 4.5f}};
    struct Case {
        float elapsed;
        std::vector<std::string> shown;
    };
    // A notice goes at exactly two seconds of age: the one from 3 s is there at 4.99 and gone at
    // 5, the one from 4.5 s is gone at 6.5. Age is the sole limit, so at 3 s the second one is
    // listed already. The order is the one recorded.
    const std::vector<Case> cases = {
        {3.f, {"P2 took out P3", "P4 took out P1"}},
        {4.99f, {"P2 took out P3", "P4 took out P1"}},
        {5.f, {"P4 took out P1"}},
        {6.49f, {"P4 took out P1"}},
        {6.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        round.elapsed = c.elapsed;
        std::vector<std::string> shown;
        for (const auto& takedown : Hud::ShownTakedowns(round)) {
            shown.push_back(Hud::NoticeText(takedown));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(Hud, WithDeflectOnTheBarsAndTheNoticeAreDrawnInThePlayersColours) {
    UsePrivateDisplay();
    RoundRecord round = RoundUnderWay();
    // A player who is out gets a dimmed bar, so all are put back in for the full colour to be
    // found.
    for (auto& entry : round.entries) {
        entry.out = false;
    }
    // The taker is id 2, who also has the third badge, so the bar and the notice are looked for in
    // the same colour. At one second the takedown is still recent enough to show.
    round.takedowns = {{2, 0, 0.f}};
    round.elapsed = 1.f;
    const auto font = InstalledFont();
    const sf::FloatRect third = Hud::BadgeArea(2, round.entries.size());
    // A strip two pixels high within the bar, which ends two pixels above the badge's foot. It
    // stays clear of the outline, which has the same colour and would be found even with deflect
    // off.
    const sf::FloatRect barArea(third.left + 4, third.top + third.height - 5, third.width - 8, 2);
    // Spans 760 to 1160, centred on 960, just below the badges.
    const sf::FloatRect noticeArea(760, Hud::kTop + Hud::kBadgeHeight + 4, 400, 40);

    // The bar depends on the switch, the notice does not.
    for (bool deflectOn : {false, true}) {
        SCOPED_TRACE(deflectOn ? "deflect on" : "deflect off");
        const Hud hud(round, font, deflectOn);
        Canvas canvas(1920, 1080, kArena);
        hud.draw(canvas.target());
        const sf::Image picture = canvas.Snapshot();

        EXPECT_EQ(AnyPixel(picture, barArea, PlayerColour(2)), deflectOn);
        EXPECT_TRUE(AnyPixel(picture, noticeArea, PlayerColour(2))) << "the notice, in the taker's colour";
    }
}

TEST(Hud, ALonePlayersBadgeHasItsBestTimeUnderItAndOnlyWhenThereIsOne) {
    UsePrivateDisplay();
    EXPECT_EQ(Hud::BestText(42.125f), "best 42.1 s");
    const auto font = InstalledFont();
    const sf::FloatRect badge = Hud::BadgeArea(0, 1);
    // Under the badge, from its text's left edge, as tall as the best's line.
    const sf::FloatRect under(badge.left, badge.top + badge.height, badge.width, 30.f);
    // The last row passes a best time along with two players, so the HUD itself has to leave it
    // out; the caller doesn't decide.
    const struct {
        const char* what;
        std::size_t players;
        std::optional<float> best;
        bool shown;
    } cases[] = {
        {"a lone player with a best", 1, 42.1f, true},
        {"a lone player on a map without one", 1, std::nullopt, false},
        {"two players, whatever is given", 2, 42.1f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RoundRecord round = RoundOf(c.players);
        Canvas canvas(1920, 120, kArena);
        Hud(round, font, false, 0, c.best).draw(canvas.target());
        const sf::Image picture = canvas.Snapshot();
        const sf::Color colour = Hud::TextColour(round.entries.front());
        bool inked = false;
        for (auto y = static_cast<unsigned int>(under.top); y < under.top + under.height; ++y) {
            for (auto x = static_cast<unsigned int>(under.left); x < under.left + under.width; ++x) {
                // A wide tolerance, because small letters are largely made of pixels blended with
                // the background.
                inked = inked || Near(picture.getPixel(x, y), colour, 60);
            }
        }
        EXPECT_EQ(inked, c.shown);
    }
}

namespace {

// Steps add up: each works on the round and view that the ones before it left. Whether the picture
// differs is judged against the previous step, not against the first frame.
struct HudStep {
    const char* what;
    void (*change)(RoundRecord& round, sf::View& view);
    // Whether the picture differs from the one before.
    bool shows;
};

// The order carries the meaning. Going from 12.34 to 12.31 keeps 12.3 on the badge, and 12.36 then
// turns it into 12.4. The last step undoes the move and the zoom together. The first step has no
// picture before it, so its flag is not compared.
const std::vector<HudStep> kHudSteps = {
    {"the first frame", [](RoundRecord&, sf::View&) {}, true},
    {"nothing changed", [](RoundRecord&, sf::View&) {}, false},
    // The first player's time starts at 12.34 s, shown as 12.3 s.
    {"a time within the same tenth", [](RoundRecord& round, sf::View&) { round.entries[0].seconds = 12.31f; }, false},
    {"a time into the next tenth", [](RoundRecord& round, sf::View&) { round.entries[0].seconds = 12.36f; }, true},
    {"the last player's time", [](RoundRecord& round, sf::View&) { round.entries[3].seconds += 1.f; }, true},
    {"a player out", [](RoundRecord& round, sf::View&) { round.entries[2].out = true; }, true},
    {"a player in again", [](RoundRecord& round, sf::View&) { round.entries[2].out = false; }, true},
    {"a deflect bar recovering", [](RoundRecord& round, sf::View&) { round.entries[1].deflectReady = 0.5f; }, true},
    {"a deflect bar a little further", [](RoundRecord& round, sf::View&) { round.entries[1].deflectReady = 0.75f; },
     true},
    {"a round taken", [](RoundRecord& round, sf::View&) { round.entries[3].points = 2; }, true},
    {"the view moved", [](RoundRecord&, sf::View& view) { view.move(-7.f, -3.f); }, true},
    {"the view scaled", [](RoundRecord&, sf::View& view) { view.zoom(0.5f); }, true},
    {"the view back", [](RoundRecord&, sf::View& view) { view = sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 120.f)); },
     true},
};

}  // namespace

// Shapes and lines are kept while what they show stays the same: at every
// frame the kept badges must look as badges built afresh, and a figure that
// changes must show on the frame it changed.
TEST(Hud, EveryFrameShowsWhatBadgesBuiltAfreshShowAndAChangedFigureShowsOnItsFrame) {
    UsePrivateDisplay();
    RoundRecord round = RoundUnderWay();
    const auto font = InstalledFont();
    const unsigned int kPips = 3;
    // One HUD lives through all the steps, so whatever it keeps from earlier frames is put to the
    // test. The one it is compared with is new at each step and has nothing to reuse.
    const Hud kept(round, font, true, kPips);
    sf::View view(sf::FloatRect(0.f, 0.f, 1920.f, 120.f));
    std::optional<sf::Image> before;
    for (const HudStep& step : kHudSteps) {
        SCOPED_TRACE(step.what);
        step.change(round, view);
        Canvas canvas(1920, 120, kArena);
        // Both canvases get the same view, so a difference can only come from what the HUD kept.
        canvas.target().setView(view);
        kept.draw(canvas.target());
        Canvas afresh(1920, 120, kArena);
        afresh.target().setView(view);
        Hud(round, font, true, kPips).draw(afresh.target());

        const sf::Image picture = canvas.Snapshot();
        EXPECT_EQ(DifferingPixels(picture, afresh.Snapshot()), 0);
        // Agreement with a new HUD is not enough, as both could miss a change in the same way.
        // Comparing with the previous frame shows that the change reached the picture, or that
        // nothing moved when nothing should.
        if (before) {
            EXPECT_EQ(DifferingPixels(picture, *before) != 0, step.shows);
        }
        before = picture;
    }
}
