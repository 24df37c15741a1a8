/*
 * Each function lays its line out in a temporary sf::Text, whose measured bounds decide where an
 * aligned line starts and how far a wide one shrinks.
 */
#include "rendering/TextDrawing.h"

#include <SFML/Graphics/Text.hpp>
#include <cmath>
#include <cstdio>

void DrawTextLine(sf::RenderTarget& target, const sf::Font* font, const std::string& text, unsigned int size,
                  sf::Color colour, sf::Vector2f position, TextAlign align) {
    if (!font) {
        return;
    }
    sf::Text line(sf::String::fromUtf8(text.begin(), text.end()), *font, size);
    line.setFillColor(colour);
    const sf::FloatRect bounds = line.getLocalBounds();
    float left = position.x;
    if (align == TextAlign::Centre) {
        // The bounds may start a little right of the text's origin, so that gap comes off as well:
        // for x 100, width 40 and bounds.left 2, the origin goes to 78 and the glyphs span 80 to
        // 120.
        left = position.x - bounds.width * 0.5f - bounds.left;
    } else if (align == TextAlign::Right) {
        left = position.x - bounds.width - bounds.left;
    }
    line.setPosition(std::round(left), std::round(position.y));
    target.draw(line);
}

unsigned int FittingSize(const sf::Font* font, const std::string& text, unsigned int size, float width) {
    if (!font) {
        return size;
    }
    sf::Text line(sf::String::fromUtf8(text.begin(), text.end()), *font, size);
    // At size 1 the loop ends even if the line is still too wide.
    while (size > 1 && line.getLocalBounds().width > width) {
        line.setCharacterSize(--size);
    }
    return size;
}

std::string FormatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(seconds));
    return text;
}
