/*
 * Checks what a PauseOverlay paints over a canvas already filled with grey, by reading pixels back
 * afterwards. Each test calls UsePrivateDisplay before it makes a font or canvas, builds a
 * PlayState of its own, sets its paused flag by hand and hands it to the overlay, so no state
 * manager or frame loop takes part. Dimming is judged by the red channel falling below that of the
 * fill, the title by pure white pixels.
 */
#include "states/PauseOverlay.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <memory>

#include "assets/AssetManager.h"
#include "states/PlayState.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {
// Mid grey leaves room to get darker without reaching black, and cannot be mistaken for the white
// title.
const sf::Color kArena(120, 120, 120);
}

TEST(PauseOverlay, DrawsNothingWhilePlayRunsAndDimsThePictureUnderItsTitleWhilePaused) {
    UsePrivateDisplay();
    auto font = std::make_shared<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    PlayState play;
    const PauseOverlay overlay(play, font);

    Canvas running(640, 360, kArena);
    overlay.draw(running.target());
    EXPECT_EQ(running.PixelAt(10, 10), kArena);

    play.paused = true;
    Canvas paused(640, 360, kArena);
    overlay.draw(paused.target());
    const sf::Color corner = paused.PixelAt(10, 10);
    EXPECT_LT(corner.r, kArena.r) << "dimmed";
    EXPECT_GT(corner.r, 0) << "still seen through";
    // "Paused" in white just above the middle.
    const sf::Image picture = paused.Snapshot();
    bool title = false;
    for (unsigned int y = 100; y < 180 && !title; ++y) {
        for (unsigned int x = 200; x < 440 && !title; ++x) {
            title = picture.getPixel(x, y) == sf::Color::White;
        }
    }
    EXPECT_TRUE(title);
}

TEST(PauseOverlay, AWindowScaledToShowTheWholeFieldIsDimmedAllOverWithTheTitleInItsMiddle) {
    UsePrivateDisplay();
    auto font = std::make_shared<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    PlayState play;
    play.paused = true;
    const PauseOverlay overlay(play, font);
    // A 960 x 540 window showing the 1920 x 1080 field, as scaling does.
    Canvas canvas(960, 540, kArena);
    // Two field units fall on one pixel, so an overlay sized 960 x 540 in view units would cover
    // only the top left quarter and leave three of the corners below at full brightness.
    canvas.target().setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));

    overlay.draw(canvas.target());

    const sf::Image picture = canvas.Snapshot();
    for (const sf::Vector2u corner : {sf::Vector2u(5, 5), sf::Vector2u(954, 5), sf::Vector2u(5, 534),
                                      sf::Vector2u(954, 534)}) {
        EXPECT_LT(picture.getPixel(corner.x, corner.y).r, kArena.r) << corner.x << ", " << corner.y;
    }
    // The bounds start crossed, so a picture without any white pixel leaves 960 and 0 and fails
    // the check that left is below right.
    unsigned int left = 960, right = 0;
    for (unsigned int y = 0; y < 540; ++y) {
        for (unsigned int x = 0; x < 960; ++x) {
            if (picture.getPixel(x, y) == sf::Color::White) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left, right) << "the title is drawn";
    EXPECT_NEAR((left + right) / 2.0, 480.0, 10.0) << "the title centred in the window";
}

TEST(PauseOverlay, WithoutAFontItStillDimsThePicture) {
    UsePrivateDisplay();
    PlayState play;
    play.paused = true;
    const PauseOverlay overlay(play, nullptr);
    Canvas canvas(64, 64, kArena);

    overlay.draw(canvas.target());

    EXPECT_LT(canvas.PixelAt(32, 32).r, kArena.r);
}
