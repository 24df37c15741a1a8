#include "rendering/TextBatch.h"

#include <SFML/Graphics/Text.hpp>
#include <cmath>

namespace {

// A lone text widens every glyph's quad by this much on each side, in the
// picture and in the texture alike, so smoothed edges are not cut off.
const float kGlyphPadding = 1.f;

// The glyph's two triangles with its baseline's start at `pen` in the line's
// own coordinates, corners in the order a lone text lists them, then moved to
// the line's place as the card moves a lone text's (one sum for each).
void AppendGlyph(std::vector<sf::Vertex>& vertices, sf::Vector2f pen, sf::Vector2f place, sf::Color colour,
                 const sf::Glyph& glyph) {
    const float left = glyph.bounds.left - kGlyphPadding;
    const float top = glyph.bounds.top - kGlyphPadding;
    const float right = glyph.bounds.left + glyph.bounds.width + kGlyphPadding;
    const float bottom = glyph.bounds.top + glyph.bounds.height + kGlyphPadding;
    const float u1 = static_cast<float>(glyph.textureRect.left) - kGlyphPadding;
    const float v1 = static_cast<float>(glyph.textureRect.top) - kGlyphPadding;
    const float u2 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + kGlyphPadding;
    const float v2 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + kGlyphPadding;
    const auto at = [&](float x, float y) { return sf::Vector2f((pen.x + x) + place.x, (pen.y + y) + place.y); };
    const sf::Vertex topLeft(at(left, top), colour, {u1, v1});
    const sf::Vertex topRight(at(right, top), colour, {u2, v1});
    const sf::Vertex bottomLeft(at(left, bottom), colour, {u1, v2});
    const sf::Vertex bottomRight(at(right, bottom), colour, {u2, v2});
    vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
}

}  // namespace

void TextBatch::Begin() {
    runs.clear();
}

void TextBatch::AddLine(const sf::Font* font, const std::string& text, unsigned int size, sf::Color colour,
                        sf::Vector2f position, TextAlign align) {
    if (!font) {
        return;
    }
    if (runs.empty() || runs.back().font != font || runs.back().size != size) {
        runs.push_back({font, size, {}});
    }
    std::vector<sf::Vertex>& vertices = runs.back().vertices;
    const sf::String line = sf::String::fromUtf8(text.begin(), text.end());
    const sf::FloatRect bounds = sf::Text(line, *font, size).getLocalBounds();
    float left = position.x;
    if (align == TextAlign::Centre) {
        left = position.x - bounds.width * 0.5f - bounds.left;
    } else if (align == TextAlign::Right) {
        left = position.x - bounds.width - bounds.left;
    }
    // The pen as a lone text moves it along the line: kerning before each
    // character, then a space's advance or the glyph's own; the baseline
    // lies one character size below the line's top.
    const sf::Vector2f place(std::round(left), std::round(position.y));
    const float space = font->getGlyph(U' ', size, false).advance;
    sf::Vector2f pen(0.f, static_cast<float>(size));
    sf::Uint32 previous = 0;
    for (const sf::Uint32 character : line) {
        pen.x += font->getKerning(previous, character, size);
        previous = character;
        if (character == U' ') {
            pen.x += space;
            continue;
        }
        const sf::Glyph& glyph = font->getGlyph(character, size, false);
        AppendGlyph(vertices, pen, place, colour, glyph);
        pen.x += glyph.advance;
    }
}

void TextBatch::Draw(sf::RenderTarget& target) const {
    for (const Run& run : runs) {
        if (run.vertices.empty()) {
            continue;
        }
        // Looked up at each draw: the font's texture grows as new glyphs are
        // put on it, with the glyphs already there kept in their places.
        sf::RenderStates states;
        states.texture = &run.font->getTexture(run.size);
        target.draw(run.vertices.data(), run.vertices.size(), sf::Triangles, states);
    }
}
