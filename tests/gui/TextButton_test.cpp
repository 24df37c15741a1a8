/*
 * Draws TextButtons onto a Canvas and judges them by the pixels that come out: where letters
 * stand, whether a frame shows, and how close a plate comes to the menu's painted pictures. A box
 * is first built, then given a press callback, a highlight or a mouse move, and drawn last, as the
 * picture shows its state at that moment. Tests with a label also need the font, which HasFont
 * puts into the shared AssetManager, where it stays after the test.
 */
#include "gui/TextButton.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {

const sf::Color kBackground(0, 0, 0);
const sf::Vector2f kBoxSize(300.f, 60.f);

// Loads the font just when the AssetManager holds none, so later calls find it there. A font that
// can't be loaded gives false, and the callers' ASSERT_TRUE then ends the test before text is
// drawn.
bool HasFont() {
    if (!AssetManager::Instance()->font) {
        auto font = std::make_shared<sf::Font>();
        if (!font->loadFromFile(AssetManager::Instance()->fontPath)) {
            return false;
        }
        AssetManager::Instance()->font = font;
    }
    return true;
}

// The lowest row with ink among the text's first few inked columns: where its first letter stands.
int FirstLetterFoot(const std::string& text) {
    Canvas canvas(400, 100, kBackground);
    TextButton(sf::Vector2f(20.f, 20.f), kBoxSize, text).draw(canvas.target());
    const sf::Image picture = canvas.Snapshot();
    int firstColumn = -1;
    int foot = -1;
    // Once a column with ink is found, the scan covers it and the next three: 30 to 33 if the
    // first is 30. Stopping there keeps the descender of a later letter, such as the p of "up",
    // from counting as the foot.
    for (unsigned int x = 0; x < 400 && (firstColumn < 0 || static_cast<int>(x) < firstColumn + 4); ++x) {
        for (unsigned int y = 0; y < 100; ++y) {
            // On the black ground a red value above 128 counts as ink, which leaves out the faint
            // pixels at a letter's smoothed edges.
            if (picture.getPixel(x, y).r > 128) {
                firstColumn = firstColumn < 0 ? static_cast<int>(x) : firstColumn;
                foot = std::max(foot, static_cast<int>(y));
            }
        }
    }
    return foot;
}

}  // namespace

TEST(TextButton, LabelsWithAndWithoutDescendersOrCapitalsStandOnOneBaseline) {
    UsePrivateDisplay();
    ASSERT_TRUE(HasFont());
    const int dash = FirstLetterFoot("dash");
    // A picture without ink gives -1. Were every label blank, all the feet would agree, so the
    // comparisons below need this check first.
    ASSERT_GT(dash, 0);
    for (const char* text : {"Player 1", "up", "right", "Back"}) {
        EXPECT_EQ(FirstLetterFoot(text), dash) << text;
    }
}

TEST(TextButton, APlainLabelHasNoBoxAndOnlyWhatCanBePressedIsFramed) {
    UsePrivateDisplay();
    ASSERT_TRUE(HasFont());
    const struct {
        const char* what;
        bool pressable;
        bool highlighted;
        bool framed;
    } cases[] = {
        {"a label", false, false, false},
        {"a button", true, false, true},
        {"a cell waiting for its key", true, true, true},
    };
    for (const auto& entry : cases) {
        Canvas canvas(400, 100, kBackground);
        TextButton box(sf::Vector2f(20.f, 20.f), kBoxSize, "up");
        if (entry.pressable) {
            // What the callback does is of no matter: having one is what makes the box pressable.
            box.onPress([] {});
        }
        box.setHighlighted(entry.highlighted);
        box.draw(canvas.target());
        // The frame's left edge, halfway down.
        EXPECT_EQ(canvas.PixelAt(21, 50) != kBackground, entry.framed) << entry.what;
    }
}

namespace {

sf::Image PaintedButton(const std::string& file) {
    sf::Image image;
    image.loadFromFile((std::filesystem::path(TANDREL_SOURCE_DIR) / "assets" / "Buttons" / file).string());
    return image;
}

// The channels are bytes but are subtracted as int, so a difference may be negative before abs.
// Alpha is not compared.
bool Near(sf::Color a, sf::Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The share of pixels alike in the plate's bands above and below its label,
// where the menu's painted button has no lettering: a pressable box drawn where
// the painted plate lies (6 pixels in from the picture's edges, which leave room
// for the hover glow) against the painted button itself.
double ShareLikeThePaintedButton(const std::string& file, bool hovered) {
    const sf::Image painted = PaintedButton(file);
    Canvas canvas(painted.getSize().x, painted.getSize().y, sf::Color::Black);
    const float inset = 6.f;
    TextButton box({inset, inset}, sf::Vector2f(painted.getSize()) - sf::Vector2f(2 * inset, 2 * inset), "");
    box.onPress([] {});
    if (hovered) {
        sf::Event move{};
        move.type = sf::Event::MouseMoved;
        // The point has to lie inside the box for the hover look. The event goes straight to the
        // box, so no real pointer moves.
        move.mouseMove = {97, 48};
        box.handleEvent(move);
    }
    box.draw(canvas.target());
    const sf::Image drawn = canvas.Snapshot();
    long alike = 0;
    long all = 0;
    // Each pair is a first row and the row after the last: 6 to 21 and 74 to 89. Rows 22 to 73,
    // where the painted lettering is, are left out.
    for (const auto& [top, bottom] : {std::pair{6u, 22u}, std::pair{74u, 90u}}) {
        for (unsigned int y = top; y < bottom; ++y) {
            for (unsigned int x = 6; x < painted.getSize().x - 6; ++x) {
                ++all;
                alike += Near(drawn.getPixel(x, y), painted.getPixel(x, y), 24) ? 1 : 0;
            }
        }
    }
    return static_cast<double>(alike) / static_cast<double>(all);
}

}  // namespace

TEST(TextButton, APressableBoxIsAPlateStyledLikeTheMenusPaintedButtonsInHoverToo) {
    UsePrivateDisplay();
    EXPECT_GT(ShareLikeThePaintedButton("OptionsButton.png", false), 0.9);
    EXPECT_GT(ShareLikeThePaintedButton("OptionsButtonHover.png", true), 0.9);
    // Each look is its own: the plain plate is not the hovered one.
    EXPECT_LT(ShareLikeThePaintedButton("OptionsButtonHover.png", false), 0.5);
}

TEST(TextButton, APlatesCornersAreRoundAndItsRimSaysWhetherItIsHoveredOrWaiting) {
    UsePrivateDisplay();
    const struct {
        const char* what;
        bool hovered;
        bool waiting;
        // The last case is hovered and waiting at once, so its expected colour says that the
        // highlight wins over the hover rim.
        sf::Color rim;
    } cases[] = {
        {"at rest", false, false, TextButton::kRim},
        {"hovered", true, false, TextButton::kHoverRim},
        {"waiting for its key, hovered or not", true, true, TextButton::kHighlight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(400, 100, kBackground);
        TextButton box(sf::Vector2f(20.f, 20.f), kBoxSize, "");
        box.onPress([] {});
        box.setHighlighted(c.waiting);
        if (c.hovered) {
            sf::Event move{};
            move.type = sf::Event::MouseMoved;
            move.mouseMove = {100, 50};
            box.handleEvent(move);
        }
        box.draw(canvas.target());
        // The box starts at exactly (20, 20), so a plain rectangle would paint this pixel; a
        // rounded corner leaves the background.
        EXPECT_EQ(canvas.PixelAt(20, 20), kBackground) << "a square corner";
        EXPECT_EQ(canvas.PixelAt(20, 50), c.rim) << "the rim, halfway down";
        EXPECT_EQ(canvas.PixelAt(20 + 150, 20), c.rim) << "the rim, halfway along the top";
    }
}
