#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>

// Reads a screen dump in X window dump format (what Xvfb keeps of its screen
// with -fbdir), 24-bit colour in 32-bit pixels, into an image. False if the
// file is missing or in another format.
bool ReadXwdImage(const std::string& path, sf::Image& image);
