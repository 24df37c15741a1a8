/*
 * Compares text drawn through a TextBatch, pixel for pixel, with the same lines drawn one at a
 * time by DrawTextLine, and counts the GL draw calls the batch makes. Begin empties the batch,
 * AddLine fills it, and Draw puts it on a target without emptying it, so one filling can be drawn
 * twice. The one-by-one picture is the reference, on a canvas of the same size and floor colour.
 * Draw calls are judged by the difference between two readings of a counter.
 */
#include "rendering/TextBatch.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "support/Canvas.h"
#include "support/GlDrawCount.h"
#include "support/ProcessDisplay.h"

namespace {

const unsigned int kWidth = 400;
const unsigned int kHeight = 200;
const sf::Color kFloor(30, 30, 60);

struct Line {
    // kLines spells its one character outside ASCII as the bytes c3 a7, which is its UTF-8 form.
    std::string text;
    unsigned int size;
    sf::Color colour;
    sf::Vector2f position;
    TextAlign align;
};

// Kerned pairs, blanks, a character outside ASCII, half-pixel places, every
// alignment, lines crossing each other, and a second size among the first.
const std::vector<Line> kLines = {
    {"P1 12.3 s", 22, sf::Color(230, 230, 230), {10.5f, 5.25f}, TextAlign::Left},
    {"AVAWAY To Yo", 22, sf::Color::Yellow, {390.f, 40.f}, TextAlign::Right},
    {"  spaced  out  ", 22, sf::Color(200, 60, 60, 180), {200.f, 70.4f}, TextAlign::Centre},
    {"P2 took out P3", 30, sf::Color::Cyan, {200.f, 100.f}, TextAlign::Centre},
    {"OUT", 22, sf::Color(255, 255, 255, 128), {30.f, 12.f}, TextAlign::Left},
    {"fa\xc3\xa7" "ade", 22, sf::Color::Green, {20.7f, 150.5f}, TextAlign::Left},
};

sf::Font LoadedFont() {
    sf::Font font;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a font cannot do.
    EXPECT_TRUE(font.loadFromFile(AssetManager::Instance()->fontPath));
    return font;
}

}  // namespace

TEST(TextBatch, BatchedLinesLookExactlyAsEachDrawnOnItsOwnInOneDrawForEachRunOfOneSize) {
    UsePrivateDisplay();
    const sf::Font font = LoadedFont();
    Canvas oneByOne(kWidth, kHeight, kFloor);
    for (const Line& line : kLines) {
        DrawTextLine(oneByOne.target(), &font, line.text, line.size, line.colour, line.position, line.align);
    }
    Canvas batched(kWidth, kHeight, kFloor);
    TextBatch batch;
    // Read after the reference lines are drawn, so that their draw calls are not counted as the
    // batch's.
    const std::size_t drawsBefore = GlDrawCalls();
    batch.Begin();
    for (const Line& line : kLines) {
        batch.AddLine(&font, line.text, line.size, line.colour, line.position, line.align);
    }
    batch.Draw(batched.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 3u) << "size 22, then 30, then 22 again";
    const sf::Image expected = oneByOne.Snapshot();
    EXPECT_EQ(DifferingPixels(batched.Snapshot(), expected), 0);
    // Two bare canvases would be equal as well, so the reference must differ from the plain floor
    // for the match above to mean anything.
    EXPECT_NE(DifferingPixels(expected, Canvas(kWidth, kHeight, kFloor).Snapshot()), 0) << "the lines show";
}

// Lines that do not change are laid out once: drawn again, on another
// target, they show the same; after Begin only the lines added since show.
TEST(TextBatch, TheLinesAreKeptUntilTheNextBeginAndDrawAgainOnAnyTargetAsTheyWere) {
    UsePrivateDisplay();
    const sf::Font font = LoadedFont();
    Canvas oneByOne(kWidth, kHeight, kFloor);
    for (const Line& line : kLines) {
        DrawTextLine(oneByOne.target(), &font, line.text, line.size, line.colour, line.position, line.align);
    }
    TextBatch batch;
    batch.Begin();
    for (const Line& line : kLines) {
        batch.AddLine(&font, line.text, line.size, line.colour, line.position, line.align);
    }
    Canvas first(kWidth, kHeight, kFloor);
    batch.Draw(first.target());
    Canvas again(kWidth, kHeight, kFloor);
    // Only the second Draw is counted: the same three runs are drawn again with no Begin or
    // AddLine in between.
    const std::size_t drawsBefore = GlDrawCalls();
    batch.Draw(again.target());

    EXPECT_EQ(GlDrawCalls() - drawsBefore, 3u);
    const sf::Image expected = oneByOne.Snapshot();
    EXPECT_EQ(DifferingPixels(first.Snapshot(), expected), 0);
    EXPECT_EQ(DifferingPixels(again.Snapshot(), expected), 0);

    const Line& last = kLines.back();
    Canvas alone(kWidth, kHeight, kFloor);
    DrawTextLine(alone.target(), &font, last.text, last.size, last.colour, last.position, last.align);
    batch.Begin();
    // The batch held this line before as one of six. It must now match a canvas with that line
    // alone, so none of the other five may show.
    batch.AddLine(&font, last.text, last.size, last.colour, last.position, last.align);
    Canvas afterBegin(kWidth, kHeight, kFloor);
    batch.Draw(afterBegin.target());
    EXPECT_EQ(DifferingPixels(afterBegin.Snapshot(), alone.Snapshot()), 0) << "only the line added since Begin";
}

TEST(TextBatch, WithoutAFontOrLinesNothingIsDrawn) {
    UsePrivateDisplay();
    Canvas canvas(kWidth, kHeight, kFloor);
    TextBatch batch;
    const std::size_t drawsBefore = GlDrawCalls();
    batch.Begin();
    // Drawn first with no lines, then with one line that has no font; the counter spans both draws
    // and must not move.
    batch.Draw(canvas.target());
    batch.AddLine(nullptr, "no font", 22, sf::Color::White, {10.f, 10.f});
    batch.Draw(canvas.target());
    EXPECT_EQ(GlDrawCalls() - drawsBefore, 0u);
    EXPECT_EQ(DifferingPixels(canvas.Snapshot(), Canvas(kWidth, kHeight, kFloor).Snapshot()), 0);
}
