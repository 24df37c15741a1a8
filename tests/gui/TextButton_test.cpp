#include "gui/TextButton.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {

const sf::Color kBackground(0, 0, 0);
const sf::Vector2f kBoxSize(300.f, 60.f);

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
    for (unsigned int x = 0; x < 400 && (firstColumn < 0 || static_cast<int>(x) < firstColumn + 4); ++x) {
        for (unsigned int y = 0; y < 100; ++y) {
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
            box.onPress([] {});
        }
        box.setHighlighted(entry.highlighted);
        box.draw(canvas.target());
        // The frame's left edge, halfway down.
        EXPECT_EQ(canvas.PixelAt(21, 50) != kBackground, entry.framed) << entry.what;
    }
}
