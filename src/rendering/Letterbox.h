#pragma once

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

// A view that shows the whole of `area` (world units from (0, 0)) as large as
// a window of `windowSize` pixels allows with its aspect kept, centred, with
// bars on the two sides or above and below where the shapes differ.
sf::View LetterboxView(sf::Vector2u windowSize, sf::Vector2f area);
