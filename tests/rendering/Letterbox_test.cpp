/*
 * Checks that LetterboxView fits a play area into windows of other shapes without distorting it.
 * The view keeps showing the whole 1920 x 1080 area around its centre; only the viewport, given as
 * fractions of the window, changes with the window.
 */
#include "rendering/Letterbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const sf::Vector2f kPlayArea(1920.f, 1080.f);

struct LetterboxCase {
    const char* what;
    sf::Vector2u window;
    // The part of the window the play area fills, in window pixels.
    sf::FloatRect shown;
};

TEST(LetterboxView, ShowsTheWholePlayAreaAsLargeAsTheWindowAllowsCentredWithItsAspectKept) {
    const std::vector<LetterboxCase> cases = {
        {"the play area's own size", {1920, 1080}, {0.f, 0.f, 1920.f, 1080.f}},
        {"half of it", {960, 540}, {0.f, 0.f, 960.f, 540.f}},
        {"a taller window: bars above and below", {1280, 1024}, {0.f, 152.f, 1280.f, 720.f}},
        {"a wider window: bars left and right", {2560, 1080}, {320.f, 0.f, 1920.f, 1080.f}},
        {"a tiny window", {16, 9}, {0.f, 0.f, 16.f, 9.f}},
    };
    for (const auto& c : cases) {
        // For 1280 x 1024 the width limits the scale to 2/3, so the picture is 720 high with (1024
        // - 720) / 2 = 152 above it; as a viewport top that is about 0.148, multiplied back into
        // pixels below.
        const sf::View view = LetterboxView(c.window, kPlayArea);
        const sf::FloatRect viewport = view.getViewport();
        const sf::Vector2f window(static_cast<float>(c.window.x), static_cast<float>(c.window.y));
        EXPECT_NEAR(viewport.left * window.x, c.shown.left, 1e-3f) << c.what;
        EXPECT_NEAR(viewport.top * window.y, c.shown.top, 1e-3f) << c.what;
        EXPECT_NEAR(viewport.width * window.x, c.shown.width, 1e-3f) << c.what;
        EXPECT_NEAR(viewport.height * window.y, c.shown.height, 1e-3f) << c.what;
        EXPECT_EQ(view.getCenter(), sf::Vector2f(960.f, 540.f)) << c.what;
        EXPECT_EQ(view.getSize(), kPlayArea) << c.what;
    }
}

TEST(LetterboxView, AWindowWithoutAreaGetsThePlainPlayAreaInsteadOfDividingByZero) {
    // Both sides zero, then the width alone, then the height alone.
    for (const sf::Vector2u window : {sf::Vector2u(0, 0), sf::Vector2u(0, 600), sf::Vector2u(800, 0)}) {
        const sf::View view = LetterboxView(window, kPlayArea);
        EXPECT_EQ(view.getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
        EXPECT_EQ(view.getSize(), kPlayArea);
    }
}

}  // namespace
