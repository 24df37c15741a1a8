#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <vector>

// An off-screen picture for drawing tests. Needs a display (see XSession).
class Canvas {
public:
    Canvas(unsigned int width, unsigned int height, sf::Color background);

    sf::RenderTexture& target() { return texture; }
    // Everything drawn so far, y growing downwards.
    sf::Image Snapshot();
    sf::Color PixelAt(unsigned int x, unsigned int y);

private:
    sf::RenderTexture texture;
};

// How many pixels of `seen` differ from those of `expected` (same size) at all.
int DifferingPixels(const sf::Image& seen, const sf::Image& expected);

// One pixel a drawing test expects, and why.
struct PixelProbe {
    const char* what;
    unsigned int x;
    unsigned int y;
    sf::Color colour;
};

// Checks every probe against the canvas, each failure naming its probe.
void ExpectPixels(Canvas& canvas, const std::vector<PixelProbe>& probes);

// A texture of one colour. Sprites only refer to their texture, so the caller
// keeps it alive while they are drawn.
std::shared_ptr<sf::Texture> SolidTexture(unsigned int width, unsigned int height, sf::Color colour);

// A sprite showing the whole texture, its top-left corner at `position`.
std::shared_ptr<sf::Sprite> SpriteAt(const sf::Texture& texture, sf::Vector2f position);
