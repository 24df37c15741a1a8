/*
 * Drives the real screens through the shared GUI with made-up mouse events, and checks the credits
 * panel by reading pixels back from an off-screen canvas. The fixture enters the main menu; its
 * click tests press a button at a known place and then compare the state's name, the active
 * objects and the widget list. The drawing tests do without the fixture: CreditsOver paints the
 * panel over plain white or over stripes, and DarkArea finds the panel's fill by its darkness.
 * They too call UsePrivateDisplay before anything is drawn.
 */
#include "states/CreditsState.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/CreditsPanel.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/Canvas.h"
#include "support/MenuReady.h"
#include "support/ProcessDisplay.h"

namespace {

// An sf::Event is a union, so only the member that belongs to the type may be filled. Whatever is
// not a move becomes a left-button event, which fits presses and releases only.
sf::Event Mouse(sf::Event::EventType type, int x, int y) {
    sf::Event event{};
    event.type = type;
    if (type == sf::Event::MouseMoved) {
        event.mouseMove = {x, y};
    } else {
        event.mouseButton = {sf::Mouse::Left, x, y};
    }
    return event;
}

// Takes a button's top-left corner and aims inside the button: {863, 850} becomes a click at 960,
// 898.
void Click(sf::Vector2f at) {
    const int x = static_cast<int>(at.x) + 97;
    const int y = static_cast<int>(at.y) + 48;
    Gui& gui = *GuiManager::Instance()->gui;
    // Move, press and release share one point, so the button gets the whole gesture whichever of
    // the three it acts on.
    gui.handleEvent(Mouse(sf::Event::MouseMoved, x, y));
    gui.handleEvent(Mouse(sf::Event::MouseButtonPressed, x, y));
    gui.handleEvent(Mouse(sf::Event::MouseButtonReleased, x, y));
}

// Keeps the GUI's own widget order, on which the comparisons by position and index depend. Other
// widgets, such as panels, fail the cast and are left out.
std::vector<std::shared_ptr<ImageButton>> Buttons() {
    std::vector<std::shared_ptr<ImageButton>> buttons;
    for (const auto& [name, widget] : GuiManager::Instance()->gui->getWidgets()) {
        if (auto button = std::dynamic_pointer_cast<ImageButton>(widget)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

std::vector<sf::Vector2f> ButtonPlaces() {
    std::vector<sf::Vector2f> places;
    for (const auto& button : Buttons()) {
        places.push_back(button->getPosition());
    }
    return places;
}

// Listed in the order the GUI holds them, not from top to bottom, since the vectors are compared
// element by element. Index 2 is the credits button, which the tests click.
const std::vector<sf::Vector2f> kMenuButtons = {{863.f, 450.f}, {863.f, 850.f}, {1686.f, 944.f}, {863.f, 650.f}};

class CreditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before any texture, so that the display outlives them (see UsePrivateDisplay).
        UsePrivateDisplay();
        PrepareMainMenu();
        for (const auto& [name, tags] : std::vector<std::pair<std::string, int>>{
                 {"Mainmenu", ObjectTag::Menu}, {"Jukebox", ObjectTag::Menu | ObjectTag::Level},
                 {"Player", ObjectTag::Level | ObjectTag::Player}}) {
            // Added before the menu is entered, because entering a screen sets the active flags.
            // Jukebox has both tags, which is how it can stay on over the menu and in play.
            auto object = std::make_shared<GameObject>(name, tags);
            GameObjectManager::Instance()->Add(object);
        }
        ASSERT_TRUE(states->Enter(Screen::kMainMenu));
    }

    // Names come in the manager's order, so an expected list has to follow the order in which
    // SetUp adds the objects.
    std::vector<std::string> ActiveObjects() const {
        std::vector<std::string> active;
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            if (object->active) active.push_back(object->name);
        }
        return active;
    }

    GameStateManager* states = GameStateManager::Instance();
};

}  // namespace

TEST_F(CreditsTest, TheCreditsButtonOpensTheCreditsOverTheMenuPictureWithTheMusicOn) {
    ASSERT_EQ(ButtonPlaces(), kMenuButtons);

    Click(kMenuButtons[2]);

    EXPECT_EQ(states->GetCurrentStateName(), "CreditsState");
    EXPECT_EQ(ActiveObjects(), (std::vector<std::string>{"Mainmenu", "Jukebox"}));
    const auto& widgets = GuiManager::Instance()->gui->getWidgets();
    // Fatal on a wrong size, since the next check indexes the first widget. The panel comes before
    // the Back button.
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<CreditsPanel>(widgets[0].second));
    EXPECT_EQ(ButtonPlaces(), (std::vector<sf::Vector2f>{{863.f, 850.f}}));
}

TEST_F(CreditsTest, BackReturnsToAMenuWithExactlyItsButtons) {
    Click(kMenuButtons[2]);
    ASSERT_EQ(states->GetCurrentStateName(), "CreditsState");

    // Back stands where the menu's second button stands, so the assertion on the state's name just
    // before is what makes sure that Back is clicked.
    Click({863.f, 850.f});

    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    EXPECT_EQ(GuiManager::Instance()->gui->getWidgets().size(), kMenuButtons.size() + 1) << "and the controls panel";
    EXPECT_EQ(ButtonPlaces(), kMenuButtons);
}

TEST_F(CreditsTest, TheMenuButtonsNeitherOverlapNorLeaveTheScreen) {
    const sf::FloatRect screen(0.f, 0.f, 1920.f, 1080.f);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), kMenuButtons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const sf::FloatRect area(buttons[i]->getPosition(), buttons[i]->getSize());
        // A rectangle's right and bottom edges lie outside it, so the last pixel tested is one
        // less than left plus width. A button ending exactly at 1920 still passes.
        EXPECT_TRUE(screen.contains(area.left, area.top) &&
                    screen.contains(area.left + area.width - 1.f, area.top + area.height - 1.f))
            << area.left << ", " << area.top;
        // Starting below i compares each pair once and no button with itself. Buttons that merely
        // touch do not count as intersecting.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(area.intersects({buttons[j]->getPosition(), buttons[j]->getSize()}))
                << area.left << ", " << area.top;
        }
    }
}

TEST(CreditsPanel, NamesTheLibrariesWithTheirLicencesAndTheTools) {
    std::string text;
    // The line breaks keep a name from being found across the end of one line and the start of the
    // next.
    for (const auto& line : CreditsPanel::Lines()) {
        text += line.text + "\n";
    }
    for (const char* named : {"SFML", "zlib/libpng", "rapidxml", "Boost Software Licence", "DejaVu", "Bitstream Vera",
                              "zlib,", "Zstandard", "Xlib", "BSD", "MIT licence", "Tiled", "CMake"}) {
        EXPECT_NE(text.find(named), std::string::npos) << named;
    }
}

namespace {

const sf::Color kWhite(255, 255, 255);
const sf::Color kBlack(0, 0, 0);
// The fill's darkest channel over white stays below this; text is lighter.
const sf::Uint8 kFillOverWhite = 60;

// The credits drawn on a 1920 x 1080 picture, columns of it white from
// `stripe` pixels on, every other stripe (all white for a stripe of 0).
sf::Image CreditsOver(unsigned int stripe) {
    auto font = std::make_shared<sf::Font>();
    // A non-fatal check, because a fatal one can't be used in a function that returns a value.
    EXPECT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    Canvas canvas(1920, 1080, kWhite);
    if (stripe > 0) {
        // With a stripe of 50, columns 0 to 49 turn black, 50 to 99 stay white, and the next black
        // stripe starts at 100.
        for (unsigned int x = 0; x < 1920; x += 2 * stripe) {
            sf::RectangleShape black({static_cast<float>(stripe), 1080.f});
            black.setPosition(static_cast<float>(x), 0.f);
            black.setFillColor(kBlack);
            canvas.target().draw(black);
        }
    }
    CreditsPanel(font).draw(canvas.target());
    return canvas.Snapshot();
}

// All three channels must be low, so a strongly coloured pixel with one bright channel is not
// taken for the fill.
bool Dark(sf::Color pixel) {
    return std::max({pixel.r, pixel.g, pixel.b}) < kFillOverWhite;
}

// The smallest rectangle holding every dark pixel: the panel's fill over white.
sf::IntRect DarkArea(const sf::Image& picture) {
    const sf::Vector2u size = picture.getSize();
    // Starts inside out, so the first dark pixel sets all four edges. Without any, the width comes
    // out as -1 - 1920 + 1 = -1920, which callers can test for.
    int left = static_cast<int>(size.x), top = static_cast<int>(size.y), right = -1, bottom = -1;
    for (unsigned int y = 0; y < size.y; ++y) {
        for (unsigned int x = 0; x < size.x; ++x) {
            if (Dark(picture.getPixel(x, y))) {
                left = std::min(left, static_cast<int>(x));
                right = std::max(right, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                bottom = std::max(bottom, static_cast<int>(y));
            }
        }
    }
    // The right and bottom edges are the last dark pixels themselves, hence the added one.
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

TEST(CreditsPanel, EveryLineStaysOnItsPanel) {
    UsePrivateDisplay();
    const sf::Image picture = CreditsOver(0);
    const sf::IntRect panel = DarkArea(picture);
    // Must stop here when no fill was found: SFML accepts negative sizes, so the inside-out
    // rectangle would contain the whole picture and no pixel would count as outside.
    ASSERT_GT(panel.width, 0);

    int outside = 0;
    for (unsigned int y = 0; y < 1080; ++y) {
        for (unsigned int x = 0; x < 1920; ++x) {
            if (!panel.contains(static_cast<int>(x), static_cast<int>(y)) && picture.getPixel(x, y) != kWhite) {
                ++outside;
            }
        }
    }
    EXPECT_EQ(outside, 0) << "text drawn past the panel at " << panel.left << ", " << panel.top << " size "
                          << panel.width << " x " << panel.height;
}

TEST(CreditsPanel, NothingBehindItShowsThroughBetweenItsLines) {
    UsePrivateDisplay();
    const sf::Image overWhite = CreditsOver(0);
    // Behind the panel, white and black stripes like the menu's tagline and sprites on its dark arena.
    const sf::Image overStripes = CreditsOver(50);
    const sf::FloatRect area = CreditsPanel::Area();
    // Settles first that the fill reaches the edges of Area, which bounds the comparison below.
    EXPECT_EQ(DarkArea(overWhite), sf::IntRect(area)) << "the panel fills its area";

    int differing = 0;
    for (auto y = static_cast<unsigned int>(area.top); y < static_cast<unsigned int>(area.top + area.height); ++y) {
        for (auto x = static_cast<unsigned int>(area.left); x < static_cast<unsigned int>(area.left + area.width);
             ++x) {
            // Half the columns have black behind them in one picture and white in the other, so a
            // fill translucent enough to change a channel's value would show up here.
            differing += overWhite.getPixel(x, y) != overStripes.getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "the stripes behind show through the panel";
}
