#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <string>

enum class TextAlign { Left, Centre, Right };

// One line of text, its top at `position.y` and its left edge (or centre, or
// right edge) at `position.x`. Without a font nothing is drawn: the game runs without text.
void DrawTextLine(sf::RenderTarget& target, const sf::Font* font, const std::string& text, unsigned int size,
                  sf::Color colour, sf::Vector2f position, TextAlign align = TextAlign::Left);

// The largest size up to `size` at which the line is no wider than `width`.
unsigned int FittingSize(const sf::Font* font, const std::string& text, unsigned int size, float width);

// Seconds with one decimal and a unit, as the HUD and the results show them: "12.3 s".
std::string FormatSeconds(float seconds);
