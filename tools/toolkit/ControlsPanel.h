#pragma once

// The dark box in the bottom-left corner of a 1920 x 1080 menu picture that
// the game fills with every player's keys as they are bound when it runs.

#include <SFML/Graphics/Image.hpp>

void PaintControlsBackdrop(sf::Image& picture);
