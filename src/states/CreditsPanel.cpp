/*
 * Paints a panel and writes a fixed list of lines on it, centred, from the top down; each line's
 * heading flag picks its size, colour and spacing. Nothing wraps, scrolls or shrinks, so a new or
 * longer line has to fit the panel as it is.
 */
#include "states/CreditsPanel.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "rendering/TextDrawing.h"

namespace {
// Above the back button, whose top edge is at y 850.
const sf::FloatRect kPanel(360.f, 60.f, 1200.f, 520.f);
// Opaque: the menu picture's tagline and sprites lie behind the text and
// must not show between its lines.
const sf::Color kPanelFill(10, 10, 20);
const sf::Color kHeadingColour(255, 210, 90);
const sf::Color kTextColour(230, 230, 230);
const unsigned int kHeadingSize = 30;
const unsigned int kTextSize = 22;
// Measured from the panel's top edge, not the field's.
const float kTop = 24.f;
const float kHeadingSpacing = 46.f;
const float kTextSpacing = 32.f;
}  // namespace

CreditsPanel::CreditsPanel(std::shared_ptr<sf::Font> font) : font(std::move(font)) {}

sf::FloatRect CreditsPanel::Area() {
    return kPanel;
}

const std::vector<CreditsPanel::Line>& CreditsPanel::Lines() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<Line> lines = {
        {"Tandrel", true},
        {"Made by the Tandrel developers: code, arena, pictures, music and sounds", false},
        {"Libraries", true},
        {"SFML 2.5, Simple and Fast Multimedia Library: zlib/libpng licence", false},
        {"OpenAL Soft, SFML's sound output: GNU LGPL 2", false},
        {"rapidxml, the map reader's XML parser: Boost Software Licence 1.0 or MIT licence", false},
        {"DejaVu fonts: Bitstream Vera licence, DejaVu changes in the public domain", false},
        {"zlib, Zstandard and Xlib, for packed map layers and the keyboard: zlib, BSD and MIT licences", false},
        {"Tools", true},
        {"Tiled, the map editor; CMake and GCC, the build", false},
        {"GoogleTest, Google Benchmark, Xvfb and xdotool, the tests", false},
        {"Our own generators for the arena, the pictures, the music and the sounds", false},
    };
    return lines;
}

void CreditsPanel::handleEvent(const sf::Event&) {}

void CreditsPanel::draw(sf::RenderTarget& target) const {
    sf::RectangleShape panel({kPanel.width, kPanel.height});
    panel.setPosition(kPanel.left, kPanel.top);
    panel.setFillColor(kPanelFill);
    target.draw(panel);
    const float centreX = kPanel.left + kPanel.width * 0.5f;
    float y = kPanel.top + kTop;
    for (const Line& line : Lines()) {
        // Half a line of extra space before a heading, except the first, where y is still at its
        // start. The list now takes 24 + 3 * 46 + 9 * 32 + 2 * 16 = 482 of the panel's 520, which
        // leaves room for one more text line.
        if (line.heading && y > kPanel.top + kTop) {
            y += kTextSpacing * 0.5f;
        }
        DrawTextLine(target, font.get(), line.text, line.heading ? kHeadingSize : kTextSize,
                     line.heading ? kHeadingColour : kTextColour, {centreX, y}, TextAlign::Centre);
        y += line.heading ? kHeadingSpacing : kTextSpacing;
    }
}
