#pragma once

// The desktop icon: player 1's avatar dodging a volley on the arena's floor,
// inside a rounded tile, as the desktop's menu and the software centre show it.

#include <SFML/Graphics/Image.hpp>

// The icon at its largest size, kIconSize square; smaller sizes are halvings of it.
constexpr int kIconSize = 1024;
sf::Image PaintIcon();
