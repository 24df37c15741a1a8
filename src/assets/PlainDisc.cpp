/*
 * Paints a disc pixel by pixel, comparing squared distances from the centre so that no square root
 * is needed.
 */
#include "assets/PlainDisc.h"

namespace {
// Pixels whose centre lies within this distance of the edge form the rim.
const float kRimWidth = 2.f;
}  // namespace

sf::Image PlainDisc(unsigned int diameter, sf::Color fill, sf::Color rim) {
    sf::Image image;
    image.create(diameter, diameter, sf::Color::Transparent);
    const float radius = static_cast<float>(diameter) / 2.f;
    for (unsigned int y = 0; y < diameter; ++y) {
        for (unsigned int x = 0; x < diameter; ++x) {
            // Adding 0.5 measures from the pixel's centre and keeps the disc symmetric: with
            // diameter 4, pixel 0 lies at -1.5 and pixel 3 at 1.5.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float distanceSquared = dx * dx + dy * dy;
            if (distanceSquared > radius * radius) {
                continue;
            }
            const float inner = radius - kRimWidth;
            image.setPixel(x, y, distanceSquared > inner * inner ? rim : fill);
        }
    }
    return image;
}
