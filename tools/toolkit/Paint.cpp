#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb Mix(Rgb a, Rgb b, float t) { return a * (1.f - t) + b * t; }

float Clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

namespace {
sf::Uint8 Channel(float v) { return static_cast<sf::Uint8>(std::lround(std::min(255.f, std::max(0.f, v)))); }
}  // namespace

sf::Color ToColor(Rgb c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha * 255.f)}; }

Rgb FromColor(sf::Color c) { return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)}; }

float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65536.f;
}

Rgb Grain(Rgb c, int x, int y, int seed, float amount) { return c * (1.f + (Hash(x, y, seed) - 0.5f) * amount); }

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

float LineCoverage(float d, float half) { return Clamp01(half + 0.5f - std::fabs(d)); }

bool SaveImage(const sf::Image& image, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    if (!image.saveToFile(file.string())) {
        std::cerr << "cannot write " << file.string() << "\n";
        return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
}
