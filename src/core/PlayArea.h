#pragma once

#include <SFML/System/Vector2.hpp>

// The area play happens in, in world pixels from (0, 0): bullets leaving it
// are switched off, players cannot leave it, the menu picture fills it.
inline const sf::Vector2f kPlayArea(1920.f, 1080.f);
