/*
 * Checks how the world and the gui are fitted to windows of different sizes, and which sizes hold
 * the 1920 by 1080 play area. The size under test is passed to FitView as a value, so the real
 * window can stay tiny. The world's view is read back from that window, while the gui is judged by
 * its effect: whether a made-up click reaches a button.
 */
#include "gui/GuiManager.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <string>

#include "core/SettingsManager.h"
#include "gui/ImageButton.h"
#include "rendering/Letterbox.h"
#include "support/ProcessDisplay.h"

namespace {

sf::Event MouseButton(sf::Event::EventType type, sf::Vector2i at) {
    sf::Event event{};
    event.type = type;
    event.mouseButton = {sf::Mouse::Left, at.x, at.y};
    return event;
}

const sf::Vector2f kField(1920.f, 1080.f);

// Fitted means that the whole field is scaled into the window; otherwise one unit is one pixel,
// counted from the top-left corner.
struct ViewCase {
    const char* name;
    sf::Vector2u window;
    bool scale;
    bool arenaShown;
    bool worldFitted;
    bool guiFitted;
};

class FitViewTest : public ::testing::TestWithParam<ViewCase> {
protected:
    // Whether a button in the field's bottom-right corner, where nothing of a
    // small window reaches one to one, takes a click where the fitted field shows it.
    bool CornerButtonTakesFittedClick() {
        int presses = 0;
        auto button = ImageButton::create();
        button->setPosition(1800.f, 1000.f);
        button->setSize(60.f, 60.f);
        button->onPress([&] { ++presses; });
        gui.add(button);
        // This is the button's centre, mapped onto the real 64 by 64 window. Where the fitted
        // field fills the window, it comes to about pixel (61, 61).
        const sf::Vector2i at =
            window.mapCoordsToPixel({1830.f, 1030.f}, LetterboxView(GetParam().window, kField));
        gui.handleEvent(MouseButton(sf::Event::MouseButtonPressed, at));
        gui.handleEvent(MouseButton(sf::Event::MouseButtonReleased, at));
        return presses == 1;
    }

    // Members are built in the order written, so the display is ready before the window opens on
    // it; this one must stay first.
    const XSession& display = UsePrivateDisplay();
    sf::RenderWindow window{sf::VideoMode(64, 64), "Fit view test"};
    Gui gui;
};

TEST_P(FitViewTest, TheGuiFitsEveryWindowTooSmallForTheFieldAndTheWorldOnlyOffTheArena) {
    const ViewCase& c = GetParam();
    SettingsManager::Instance()->scale = c.scale;
    gui.setTarget(window);

    GuiManager::FitView(window, gui, c.window, c.arenaShown);

    const sf::View& world = window.getView();
    if (c.worldFitted) {
        EXPECT_EQ(world.getSize(), kField);
        EXPECT_EQ(world.getViewport(), LetterboxView(c.window, kField).getViewport());
    } else {
        EXPECT_EQ(world.getSize(), sf::Vector2f(c.window));
        // For 1280 by 720 the centre is (640, 360), which puts the world's origin in the top-left
        // corner.
        EXPECT_EQ(world.getCenter(), sf::Vector2f(c.window) / 2.f) << "one unit per pixel from the corner";
        EXPECT_EQ(world.getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    }
    // A window of the field's own size shows it one to one either way.
    if (c.window != sf::Vector2u(kField)) {
        EXPECT_EQ(CornerButtonTakesFittedClick(), c.guiFitted);
    }
}

// With scaling on, both views are fitted, in a small window and in a large one. With it off, one
// missing pixel in either direction is enough to fit the gui, and the world too unless the arena
// is shown, which is cropped instead.
INSTANTIATE_TEST_SUITE_P(
    WindowsAndScaling, FitViewTest,
    ::testing::Values(
        ViewCase{"ScaledSmallInPlay", {1280, 720}, true, true, true, true},
        ViewCase{"ScaledLargeOnTheMenu", {2560, 1440}, true, false, true, true},
        ViewCase{"UnscaledSmallInPlayShowsTheArenaCroppedButTheButtonsFitted", {1280, 720}, false, true, false, true},
        ViewCase{"UnscaledSmallOnTheMenuFitsBoth", {1280, 720}, false, false, true, true},
        ViewCase{"UnscaledTooNarrowOnly", {1919, 1080}, false, false, true, true},
        ViewCase{"UnscaledTooLowOnly", {1920, 1079}, false, false, true, true},
        ViewCase{"UnscaledExactlyTheField", {1920, 1080}, false, false, false, false},
        ViewCase{"UnscaledLargerThanTheField", {2560, 1440}, false, false, false, false}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(GuiManager, AWindowHoldsThePlayAreaOnlyWhenItIsAtLeastAsWideAndAsHigh) {
    EXPECT_TRUE(GuiManager::HoldsPlayArea({1920, 1080}));
    EXPECT_TRUE(GuiManager::HoldsPlayArea({3840, 2160}));
    EXPECT_FALSE(GuiManager::HoldsPlayArea({1919, 1080}));
    EXPECT_FALSE(GuiManager::HoldsPlayArea({1920, 1079}));
    // This window has more pixels than the play area, 2,560,000 against 2,073,600, so comparing
    // areas would wrongly accept it.
    EXPECT_FALSE(GuiManager::HoldsPlayArea({1280, 2000}));
}

}  // namespace
