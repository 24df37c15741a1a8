#pragma once

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Tiled's own picture of a map, for tests that check the game draws a map as
// Tiled does. Tiled is optional: tests skip when FindProgram finds no
// tmxrasterizer.

// A program on the PATH, or nothing.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// Draws `layers` of the map with tmxrasterizer (no smoothing, off-screen) into
// `picture`, keeping its files in `workDirectory`. False, with the
// rasterizer's messages in `why`, when it fails.
bool RasterizeWithTiled(const std::filesystem::path& rasterizer, const std::filesystem::path& map,
                        const std::vector<std::string>& layers, const std::filesystem::path& workDirectory,
                        sf::Image& picture, std::string& why);

// Pixels of `drawn` that differ from `expected` by more than `tolerance` in any
// channel; `first` describes the first of them. Pictures of different sizes
// differ everywhere.
int DifferingPixels(const sf::Image& drawn, const sf::Image& expected, int tolerance, std::string& first);
