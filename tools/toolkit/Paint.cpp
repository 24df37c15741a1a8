/*
 * Does colour arithmetic in floats and blends the results into 8-bit images. Stamp is the central
 * routine: it clips a mask to the image, blends a colour per pixel and writes the result back. The
 * single-colour version and Overlay both feed into it, Overlay by turning the picture's alpha into
 * a mask. Colours are not premultiplied by alpha, so blending and halving weight them by alpha and
 * divide it out again.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb Mix(Rgb a, Rgb b, float t) { return a * (1.f - t) + b * t; }

namespace {
// Clamping before the cast makes overshoot saturate at 0 or 255 instead of wrapping round.
sf::Uint8 Channel(float v) { return static_cast<sf::Uint8>(std::lround(std::min(255.f, std::max(0.f, v)))); }
}  // namespace

sf::Color ToColor(Rgb c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha * 255.f)}; }

Rgb FromColor(sf::Color c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)}; }

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are
    // fine.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Dividing 16 bits by 65536 keeps the result below 1.
    return static_cast<float>(h & 0xFFFFu) / 65536.f;
}

// An amount of 0.2 scales the colour by 0.9 up to nearly 1.1.
Rgb Grain(Rgb c, int x, int y, int seed, float amount) { return c * (1.f + (Hash(x, y, seed) - 0.5f) * amount); }

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

// With half = 1 the coverage is full up to a distance of 0.5, one half at 1 and gone at 1.5.
float LineCoverage(float d, float half) { return Clamp01(half + 0.5f - std::fabs(d)); }

void Stamp(sf::Image& image, const Mask& mask, int left, int top, const std::function<Rgb(int, int)>& colourAt,
           float opacity) {
    const int width = static_cast<int>(image.getSize().x);
    const int height = static_cast<int>(image.getSize().y);
    // Starts inside the mask when it hangs over the top edge: top = -3 begins at mask row 3.
    // Together with the column loop this keeps every pixel access within the image.
    for (int y = std::max(0, -top); y < mask.height && top + y < height; ++y) {
        for (int x = std::max(0, -left); x < mask.width && left + x < width; ++x) {
            const float alpha = mask.At(x, y) * opacity;
            // Skipping empty coverage also keeps outAlpha above zero for the division below.
            if (alpha <= 0.f) {
                continue;
            }
            const auto px = static_cast<unsigned>(left + x);
            const auto py = static_cast<unsigned>(top + y);
            const sf::Color below = image.getPixel(px, py);
            const float belowAlpha = static_cast<float>(below.a) / 255.f;
            // Half coverage over a half-transparent pixel gives 0.5 + 0.5 * 0.5 = 0.75, and the
            // new colour then weighs 0.5 / 0.75, two thirds of the mix.
            const float outAlpha = alpha + belowAlpha * (1.f - alpha);
            const Rgb mixed = (colourAt(x, y) * alpha + FromColor(below) * (belowAlpha * (1.f - alpha))) * (1.f / outAlpha);
            image.setPixel(px, py, ToColor(mixed, outAlpha));
        }
    }
}

void Stamp(sf::Image& image, const Mask& mask, int left, int top, Rgb colour, float opacity) {
    Stamp(image, mask, left, top, [colour](int, int) { return colour; }, opacity);
}

void Overlay(sf::Image& target, const sf::Image& picture, int left, int top, float opacity) {
    const int width = static_cast<int>(picture.getSize().x);
    const int height = static_cast<int>(picture.getSize().y);
    Mask alpha(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            alpha.Ref(x, y) = static_cast<float>(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a) / 255.f;
        }
    }
    Stamp(
        target, alpha, left, top,
        [&](int x, int y) { return FromColor(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))); },
        opacity);
}

sf::Image HalfSize(const sf::Image& picture) {
    // Integer division drops the last column or row of an odd size.
    const unsigned width = picture.getSize().x / 2;
    const unsigned height = picture.getSize().y / 2;
    sf::Image half;
    half.create(width, height, sf::Color::Transparent);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            Rgb sum;
            float alpha = 0.f;
            for (unsigned k = 0; k < 4; ++k) {
                // k walks the 2 by 2 block: k % 2 picks the column and k / 2 the row.
                const sf::Color c = picture.getPixel(2 * x + k % 2, 2 * y + k / 2);
                const float a = static_cast<float>(c.a) / 255.f;
                // Weighting by alpha keeps the colour of clear pixels out of the mean: one opaque
                // red pixel and three clear ones give pure red at alpha 0.25.
                sum = sum + FromColor(c) * a;
                alpha += a;
            }
            if (alpha > 0.f) {
                half.setPixel(x, y, ToColor(sum * (1.f / alpha), alpha / 4.f));
            }
        }
    }
    return half;
}

bool SaveImage(const sf::Image& image, const std::filesystem::path& file) {
    std::error_code ignored;  // a directory that cannot be made shows as a failed save
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (!image.saveToFile(file.string())) {
        std::cerr << "cannot write " << file.string() << "\n";
        return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
}
