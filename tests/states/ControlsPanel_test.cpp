/*
 * Checks the controls panel in two ways: through the list of key caps it reports, with their
 * labels and areas, and through the picture it draws on a canvas. The panel takes its keys from
 * the shared SettingsManager, which the tests change, so the fixture puts the shipped keys back
 * before each of its tests. The later tests also look at the font's glyph textures, to show that
 * drawing adds nothing to them and that their layout does not affect the picture.
 */
#include "states/ControlsPanel.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"

namespace {

// Each call loads a font of its own, so glyphs put on one font never show up on another. EXPECT is
// used because ASSERT works only in functions that return nothing.
std::shared_ptr<sf::Font> InstalledFont() {
    auto font = std::make_shared<sf::Font>();
    EXPECT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    return font;
}

std::vector<std::string> Labels(const ControlsPanel& panel) {
    std::vector<std::string> labels;
    for (const auto& cap : panel.Caps()) {
        labels.push_back(cap.label);
    }
    return labels;
}

const std::vector<std::string> kShippedLabels = {
    "W", "A", "S", "D", "Q", "E",                                              // player 1
    "\u2191", "\u2190", "\u2193", "\u2192", "R Ctrl", "R Shift",               // player 2
    "I", "J", "K", "L", "U", "O",                                              // player 3
    "8", "4", "5", "6", "7", "9",                                              // player 4
    "Space", "Esc", "P",                                                       // menu / play, quit, pause
};

// Past the largest text size the panel uses (its title's).
const unsigned int kBeyondLargestSize = 32;
// Covers the panel's box.
const unsigned int kCanvasWidth = 820;
const unsigned int kCanvasHeight = 1060;
const sf::Color kBackground(20, 24, 30);

// Every page of the font's glyphs, by text size: a glyph added shows as a change.
std::vector<sf::Image> GlyphPages(const sf::Font& font) {
    std::vector<sf::Image> pages;
    for (unsigned int size = 1; size <= kBeyondLargestSize; ++size) {
        // Sizes start at 1 and the list at 0, so the page for a size is at size - 1. The copy is a
        // snapshot that later drawing cannot change.
        pages.push_back(font.getTexture(size).copyToImage());
    }
    return pages;
}

// Each call uses a new canvas of the same size and background, so two results can be compared
// pixel by pixel.
sf::Image Drawn(const ControlsPanel& panel) {
    Canvas canvas(kCanvasWidth, kCanvasHeight, kBackground);
    panel.draw(canvas.target());
    return canvas.Snapshot();
}

class ControlsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        UsePrivateDisplay();
        BindShippedKeys();
        SettingsManager::Instance()->pauseKey = sf::Keyboard::P;
    }
};

}  // namespace

TEST_F(ControlsPanelTest, ShowsEveryPlayersKeysAndTheFixedOnesPauseIncludedAsTheOptionsScreenNamesThem) {
    const ControlsPanel panel(InstalledFont());
    EXPECT_EQ(Labels(panel), kShippedLabels);
}

TEST_F(ControlsPanelTest, AKeyChangedSinceShowsAtOnce) {
    const ControlsPanel panel(InstalledFont());
    // The panel exists before these changes, so the labels must come from the settings when they
    // are asked for, not from when the panel was made.
    SettingsManager::Instance()->SetKeybind("player1", "right", sf::Keyboard::H);
    SettingsManager::Instance()->SetKeybind("player4", "dash", sf::Keyboard::RControl);
    SettingsManager::Instance()->pauseKey = sf::Keyboard::F5;

    std::vector<std::string> expected = kShippedLabels;
    // Each player has six labels, so an index is six times the player, counted from zero, plus the
    // action. Player 4's dash is 3 * 6 + 5 = 23, and the pause key is last, at 26.
    expected[3] = "H";
    expected[23] = "R Ctrl";
    expected[26] = "F5";
    EXPECT_EQ(Labels(panel), expected);
}

TEST_F(ControlsPanelTest, EveryCapLiesInsideThePanelAndNoneOverlapsAnother) {
    // Wide labels everywhere: the longest the table gives.
    for (const char* action : {"up", "left", "down", "right", "deflect", "dash"}) {
        // All six actions get the same key. That works because the settings are written directly,
        // whereas the key grid would refuse a key in use.
        SettingsManager::Instance()->SetKeybind("player2", action, sf::Keyboard::PageDown);
    }
    SettingsManager::Instance()->pauseKey = sf::Keyboard::PageUp;
    const ControlsPanel panel(InstalledFont());
    const auto caps = panel.Caps();
    const sf::FloatRect area = ControlsPanel::Area();
    for (std::size_t i = 0; i < caps.size(); ++i) {
        const sf::FloatRect& cap = caps[i].area;
        EXPECT_GE(cap.left, area.left) << caps[i].label;
        EXPECT_GE(cap.top, area.top) << caps[i].label;
        EXPECT_LE(cap.left + cap.width, area.left + area.width) << caps[i].label << " cap " << i;
        EXPECT_LE(cap.top + cap.height, area.top + area.height) << caps[i].label;
        // Comparing only with earlier caps covers each pair once and never a cap with itself. Caps
        // that merely touch at an edge do not count as overlapping.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(cap.intersects(caps[j].area)) << "cap " << i << " over cap " << j;
        }
    }
}

TEST(ControlsPanelPicture, TheMenuPicturePaintsOnlyTheDarkBoxAndNoKeys) {
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(std::string(TANDREL_SOURCE_DIR) + "/assets/Screens/Mainscreen.png"));
    const sf::FloatRect area = ControlsPanel::Area();
    // Inside the box's rim, nothing light: the painted keys' letters were near white.
    const int inset = 8;
    int light = 0;
    for (auto y = static_cast<unsigned int>(area.top) + inset; y < area.top + area.height - inset; ++y) {
        for (auto x = static_cast<unsigned int>(area.left) + inset; x < area.left + area.width - inset; ++x) {
            const sf::Color pixel = picture.getPixel(x, y);
            // A pixel counts as light if its brightest channel is above 80, so a strong single
            // colour is caught as well as white. A dark one such as (20, 24, 30) reaches only 30
            // and passes.
            light += std::max({pixel.r, pixel.g, pixel.b}) > 80 ? 1 : 0;
        }
    }
    EXPECT_EQ(light, 0);
}

// A glyph put on the font's texture after a draw that used it makes the
// software renderer finish that draw first, so the panel puts every glyph it
// shows there when it is made, labels shrunk to fit included.
TEST_F(ControlsPanelTest, OnceMadeItsDrawingPutsNoNewGlyphOnTheFont) {
    struct Case {
        const char* name;
        sf::Keyboard::Key dash;
        sf::Keyboard::Key pause;
    };
    for (const Case& c : {Case{"shipped keys", sf::Keyboard::E, sf::Keyboard::P},
                          Case{"a label drawn smaller to fit", sf::Keyboard::PageDown, sf::Keyboard::P},
                          Case{"a pause key of its own", sf::Keyboard::E, sf::Keyboard::F11}}) {
        SCOPED_TRACE(c.name);
        SettingsManager::Instance()->SetKeybind("player1", "dash", c.dash);
        SettingsManager::Instance()->pauseKey = c.pause;
        // A new font for each case, so glyphs loaded for the last one cannot hide one that this
        // panel failed to load. The keys are set first because the panel loads its glyphs when it
        // is made.
        const auto font = InstalledFont();
        const ControlsPanel panel(font);
        // Taken after the panel is made and before it draws, so any difference comes from the
        // drawing alone.
        const std::vector<sf::Image> before = GlyphPages(*font);

        Drawn(panel);

        const std::vector<sf::Image> after = GlyphPages(*font);
        for (unsigned int size = 1; size <= kBeyondLargestSize; ++size) {
            const sf::Image& was = before[size - 1];
            const sf::Image& is = after[size - 1];
            // A texture can grow to fit new glyphs, so a change of size is already a failure. It
            // stops the test here because the pixel comparison needs equal sizes.
            ASSERT_EQ(is.getSize(), was.getSize()) << "size " << size;
            EXPECT_EQ(DifferingPixels(is, was), 0) << "size " << size;
        }
    }
}

// Where its glyphs lie on the font's textures does not change the picture.
TEST_F(ControlsPanelTest, LooksTheSameWhateverTheFontHeldBefore) {
    const auto fresh = InstalledFont();
    const auto used = InstalledFont();
    const std::string everyLetter = "zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA9876543210 /-";
    for (unsigned int size = 1; size <= kBeyondLargestSize; ++size) {
        for (const char letter : everyLetter) {
            // Asking for a glyph puts it on the texture for that size, which is all that is wanted
            // here. The panel's letters then lie elsewhere than on the fresh font.
            used->getGlyph(static_cast<sf::Uint32>(letter), size, false);
        }
    }
    const sf::Image drawn = Drawn(ControlsPanel(fresh));

    EXPECT_EQ(DifferingPixels(Drawn(ControlsPanel(used)), drawn), 0);
    // Two pictures without any text would also match. A panel with no font must therefore differ
    // clearly, by more than 1000 pixels.
    EXPECT_GT(DifferingPixels(Drawn(ControlsPanel(nullptr)), drawn), 1000) << "the text was drawn";
}
