#pragma once

// PNG files whose pixels are stored, not compressed: the full-screen pictures
// are decoded while the player waits for the first frame, and undoing the
// compression of a 1920 x 1080 picture costs about ten times as long as
// reading its uncompressed bytes. Any PNG reader takes them.

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>

// The image as a PNG file's bytes: 8-bit RGBA rows, no row filter, the
// compressed stream made of stored blocks only.
std::string StoredPngBytes(const sf::Image& image);

// Writes the image as such a PNG, creating its directory; says what it wrote
// or why it could not (an empty picture is no PNG).
bool SaveStoredPng(const sf::Image& image, const std::filesystem::path& file);
