#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <string>
#include <vector>

#include "rendering/TextDrawing.h"

// Lines of text placed as DrawTextLine places them, sent as one draw for each
// run of lines in one font and size (their glyphs share a texture), with
// every glyph's corners where a line drawn on its own puts them, so the
// picture is the same. The lines are kept until the next Begin, so lines that
// do not change are laid out once and drawn again as they are. It refers to
// the fonts until then; the caller keeps them alive.
class TextBatch {
public:
    // Forgets the lines added before.
    void Begin();
    // One line, without tabs or line breaks. Without a font nothing is
    // added, as DrawTextLine draws nothing.
    void AddLine(const sf::Font* font, const std::string& text, unsigned int size, sf::Color colour,
                 sf::Vector2f position, TextAlign align = TextAlign::Left);
    // Every line added since Begin, in the order added, through the target's view.
    void Draw(sf::RenderTarget& target) const;

private:
    struct Run {
        const sf::Font* font;
        unsigned int size;
        std::vector<sf::Vertex> vertices;
    };
    std::vector<Run> runs;
};
