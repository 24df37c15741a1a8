#pragma once

// Colour arithmetic and pixel helpers shared by the picture generators. Every
// picture is painted from these, pixel by pixel, so each run writes the same bytes.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include "Mask.h"

#include <filesystem>
#include <functional>

// A colour with channels on the 0..255 scale, unclamped while it is mixed.
struct Rgb {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
};

inline const Rgb kWhite = {255, 255, 255};
// Near-black with a little blue, for outlines and shadows that sit well on the arena.
inline const Rgb kInk = {12, 14, 20};

Rgb operator*(Rgb c, float k);
Rgb operator+(Rgb a, Rgb b);
Rgb Mix(Rgb a, Rgb b, float t);

sf::Color ToColor(Rgb c, float alpha = 1.f);
Rgb FromColor(sf::Color c);

// A fixed pseudo-random value in [0, 1) per pixel and seed.
float Hash(int x, int y, int seed);
// Brightness varied by up to +-amount/2, the same for the same pixel and seed.
Rgb Grain(Rgb c, int x, int y, int seed, float amount);

float Distance(float x0, float y0, float x1, float y1);
// Coverage of a line of half-width `half` at distance `d` from its centre, softened over one pixel.
float LineCoverage(float d, float half);

// Lays `colourAt` (given mask coordinates) over the image through the mask,
// whose top-left corner goes to (left, top), with proper "over" blending so
// that transparent pictures gain alpha where they are painted.
void Stamp(sf::Image& image, const Mask& mask, int left, int top, const std::function<Rgb(int, int)>& colourAt,
           float opacity = 1.f);
void Stamp(sf::Image& image, const Mask& mask, int left, int top, Rgb colour, float opacity = 1.f);

// Lays a picture over another at (left, top), blending by the picture's alpha.
void Overlay(sf::Image& target, const sf::Image& picture, int left, int top, float opacity = 1.f);
// Half the width and height, each pixel the alpha-weighted mean of four.
sf::Image HalfSize(const sf::Image& picture);

// Writes the image as PNG, creating its directory; says what it wrote or why it could not.
bool SaveImage(const sf::Image& image, const std::filesystem::path& file);
