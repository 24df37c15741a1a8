#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// A rectangle with rounded corners, filled with a colour that runs from `top`
// at its upper edge to `bottom` at its lower edge: the shape of the menu's
// painted buttons, for boxes drawn at run time. One triangle fan; the colour
// is exact along y because the fan's colours are interpolated linearly.
sf::VertexArray RoundedPlate(const sf::FloatRect& area, float radius, sf::Color top, sf::Color bottom);
