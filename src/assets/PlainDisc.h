#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

// A filled disc with a rim of another colour on a transparent square, made in
// memory: the stand-in for a picture that could not be loaded.
sf::Image PlainDisc(unsigned int diameter, sf::Color fill, sf::Color rim);
