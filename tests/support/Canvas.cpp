/*
 * Draws off screen and reads the pixels back for comparison. Snapshot is the one way out of the
 * render texture: PixelAt goes through it, and ExpectPixels through PixelAt. The other functions
 * build simple things to draw or compare two finished images.
 */
#include "support/Canvas.h"

#include <gtest/gtest.h>

#include <stdexcept>

Canvas::Canvas(unsigned int width, unsigned int height, sf::Color background) {
    if (!texture.create(width, height)) {
        throw std::runtime_error("cannot create an off-screen picture");
    }
    texture.clear(background);
}

sf::Image Canvas::Snapshot() {
    // Finishes the pending drawing; before this the texture's contents are not defined.
    texture.display();
    return texture.getTexture().copyToImage();
}

sf::Color Canvas::PixelAt(unsigned int x, unsigned int y) {
    // Copies the whole picture for a single pixel, so take one Snapshot when many are needed.
    return Snapshot().getPixel(x, y);
}

std::shared_ptr<sf::Texture> SolidTexture(unsigned int width, unsigned int height, sf::Color colour) {
    sf::Image image;
    image.create(width, height, colour);
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromImage(image)) {
        throw std::runtime_error("cannot create a texture");
    }
    return texture;
}

std::shared_ptr<sf::Sprite> SpriteAt(const sf::Texture& texture, sf::Vector2f position) {
    auto sprite = std::make_shared<sf::Sprite>(texture);
    sprite->setPosition(position);
    return sprite;
}

void ExpectPixels(Canvas& canvas, const std::vector<PixelProbe>& probes) {
    for (const PixelProbe& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(canvas.PixelAt(probe.x, probe.y), probe.colour);
    }
}

// Loops over the expected size, so the seen image must be at least that large: getPixel does not
// check its coordinates.
int DifferingPixels(const sf::Image& seen, const sf::Image& expected) {
    int differing = 0;
    for (unsigned int y = 0; y < expected.getSize().y; ++y) {
        for (unsigned int x = 0; x < expected.getSize().x; ++x) {
            differing += seen.getPixel(x, y) != expected.getPixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}
