#pragma once

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Tiled's own picture of a map, for tests that check the game draws a map as
// Tiled does. scripts/install-deps.sh installs Tiled, so a test that finds it
// missing fails, unless the variable TANDREL_WITHOUT_TILED is set: these
// tests must not pass quietly on a machine that cannot run them.

// A program on the PATH, or nothing.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// The name of the variable that lets the tests skip for want of Tiled.
extern const char* const kWithoutTiled;

// For a test that finds `missing` (a part of Tiled) absent: skips it where
// kWithoutTiled is set, fails it elsewhere. The caller returns at once.
void MissingTiled(const std::string& missing);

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
