#include "states/PauseOverlay.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <memory>

#include "assets/AssetManager.h"
#include "states/PlayState.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {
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

TEST(PauseOverlay, WithoutAFontItStillDimsThePicture) {
    UsePrivateDisplay();
    PlayState play;
    play.paused = true;
    const PauseOverlay overlay(play, nullptr);
    Canvas canvas(64, 64, kArena);

    overlay.draw(canvas.target());

    EXPECT_LT(canvas.PixelAt(32, 32).r, kArena.r);
}
