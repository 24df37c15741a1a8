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
// picture is the same. It refers to the fonts until Draw; the caller keeps
// them alive.
class TextBatch {
public:
    // Starts a batch for `newTarget`, which must outlive it.
    void Begin(sf::RenderTarget& newTarget);
    // One line, without tabs or line breaks. Without a font nothing is
    // added, as DrawTextLine draws nothing.
    void AddLine(const sf::Font* font, const std::string& text, unsigned int size, sf::Color colour,
                 sf::Vector2f position, TextAlign align = TextAlign::Left);
    // Draws what is pending.
    void Draw();

private:
    sf::RenderTarget* target = nullptr;
    const sf::Font* font = nullptr;
    unsigned int size = 0;
    std::vector<sf::Vertex> vertices;
};
