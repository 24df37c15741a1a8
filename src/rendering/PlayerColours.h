#pragma once

#include <SFML/Graphics/Color.hpp>

// The colour a player is shown in everywhere (avatar, HUD, bursts, results),
// by 0-based player number; numbers past the fourth are grey.
sf::Color PlayerColour(int playerId);
