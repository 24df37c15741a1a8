#pragma once

// The keys of all four players as the shipped settings bind them, and the two
// keys that work everywhere (Space, Escape), as a panel of key caps in the
// bottom-left corner of a 1920 x 1080 picture.

#include "TextPainter.h"

#include <SFML/Graphics/Image.hpp>

void PaintControls(sf::Image& picture, const TextPainter& bold, const TextPainter& plain);
