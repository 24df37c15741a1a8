/*
 * Computes the icon pixel by pixel: each shape is a distance from the pixel's centre turned into a
 * coverage between 0 and 1, which softens its edges. PaintIcon skips pixels outside the rounded
 * tile, then lays floor, bullets and avatar over one another. Each layer takes the colour so far
 * and returns it blended, so the order of the calls decides what lies on top.
 */
#include "Icon.h"

#include "ArenaLayout.h"
#include "ArenaTiles.h"

#include <cmath>

namespace {

// Everything is laid out on the kIconSize canvas, in pixels.
const float kMargin = 56.f;
const float kCornerRadius = 180.f;
const float kRimWidth = 26.f;
const Rgb kRimColour = {84, 93, 110};
const Rgb kFloorDeep = {24, 28, 36};

struct Disc {
    float x;
    float y;
    float radius;
};

const Disc kAvatar = {420.f, 600.f, 250.f};
// A volley from the top-right corner, the nearest bullet the largest.
const Disc kBullets[] = {{760.f, 330.f, 74.f}, {850.f, 570.f, 54.f}, {600.f, 190.f, 54.f}};
const Rgb kBulletCore = {255, 255, 255};
const Rgb kBulletBody = {255, 64, 196};
const Rgb kBulletEdge = {180, 20, 150};
// Bullets fly away from the corner they were fired from; their trails point back to it.
const Vec2 kVolleyOrigin = {kIconSize - kMargin, kMargin};
const float kTrailLength = 150.f;

// Distance from the point to the rounded tile's edge: negative inside.
float TileDistance(float px, float py) {
    const float half = kIconSize * 0.5f - kMargin;
    const float centre = kIconSize * 0.5f;
    // Measured from where the corner arcs begin: positive in both axes means the pixel is in a
    // corner, where hypot rounds the edge.
    const float qx = std::fabs(px - centre) - (half - kCornerRadius);
    const float qy = std::fabs(py - centre) - (half - kCornerRadius);
    const float outside = std::hypot(std::fmax(qx, 0.f), std::fmax(qy, 0.f));
    return outside + std::fmin(std::fmax(qx, qy), 0.f) - kCornerRadius;
}

Rgb Floor(float px, float py, float tileDistance) {
    const float light = Clamp01(1.f - Distance(px, py, kAvatar.x, kAvatar.y) / (kIconSize * 0.75f));
    Rgb floor = Mix(kFloorDeep, kFloorColour, light);
    // The rim is at full strength from 25.5 pixels inside the edge and gone at 26.5.
    return Mix(floor, kRimColour, Clamp01(tileDistance + kRimWidth + 0.5f));
}

// Lit from the top left, darker at the rim, with the avatar's upward arrow.
Rgb Avatar(Rgb under, float px, float py) {
    const float d = Distance(px, py, kAvatar.x, kAvatar.y);
    const float cover = Clamp01(kAvatar.radius + 0.5f - d);
    if (cover <= 0.f) {
        return under;
    }
    const Rgb colour = kPlayers[0].colour;
    const float light =
        Clamp01(1.f - Distance(px, py, kAvatar.x - 80.f, kAvatar.y - 95.f) / (kAvatar.radius * 1.6f));
    Rgb body = Mix(colour * 0.7f, Mix(colour, kWhite, 0.25f), light);
    body = Mix(body, colour * 0.38f, Clamp01(d - kAvatar.radius * 0.92f + 0.5f));
    // The arrow: a triangle above the centre, apex up.
    const float top = kAvatar.y - kAvatar.radius * 0.8f;
    const float base = kAvatar.y - kAvatar.radius * 0.3f;
    // Grows from 0 at y = 400 to 85 at y = 525; halfway, at 462.5, the arrow reaches 42.5 pixels
    // to either side.
    const float halfWidth = kAvatar.radius * 0.34f * Clamp01((py - top) / (base - top));
    const float inArrow = py >= top && py <= base ? Clamp01(halfWidth + 0.5f - std::fabs(px - kAvatar.x)) : 0.f;
    body = Mix(body, kWhite, 0.92f * inArrow);
    return Mix(under, body, cover);
}

Rgb Bullet(Rgb under, float px, float py, const Disc& bullet) {
    // A fading trail behind the bullet, back towards the volley's corner.
    const float awayX = bullet.x - kVolleyOrigin.x;
    const float awayY = bullet.y - kVolleyOrigin.y;
    const float length = std::hypot(awayX, awayY);
    // Position along the line of flight, negative behind the bullet. Dividing by length requires
    // that no bullet sits exactly on the volley's origin.
    const float along = ((bullet.x - px) * awayX + (bullet.y - py) * awayY) / -length;
    const float across = std::fabs((px - bullet.x) * awayY - (py - bullet.y) * awayX) / length;
    if (along < 0.f && along > -kTrailLength) {
        // Thins and dims the trail together: 75 pixels behind the centre it is 0.5, halving both
        // width and strength.
        const float fade = 1.f + along / kTrailLength;
        under = Mix(under, kBulletBody, 0.45f * fade * LineCoverage(across, bullet.radius * 0.55f * fade));
    }
    const float d = Distance(px, py, bullet.x, bullet.y);
    const float cover = Clamp01(bullet.radius + 0.5f - d);
    // Drops from 1 at the bullet's rim to 0 at 1.8 times its radius.
    const float glow = Clamp01(1.f - (d - bullet.radius) / (bullet.radius * 0.8f));
    if (cover <= 0.f) {
        return Mix(under, kBulletBody, 0.35f * glow * glow);
    }
    const float core = bullet.radius * 0.35f;
    Rgb colour = Mix(kBulletBody, kBulletEdge, Clamp01((d - core) / (bullet.radius - core)));
    // White up to 0.6 of the core radius and gone at 1.6: for the bullet of radius 74, about 15.5
    // and 41.4 pixels.
    colour = Mix(colour, kBulletCore, Clamp01((core * 1.6f - d) / core));
    return Mix(under, colour, cover);
}

}  // namespace

sf::Image PaintIcon() {
    sf::Image image;
    image.create(kIconSize, kIconSize, sf::Color::Transparent);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float tileDistance = TileDistance(px, py);
            const float alpha = Clamp01(0.5f - tileDistance);
            // Skipped pixels keep the transparency the image was created with.
            if (alpha <= 0.f) {
                continue;
            }
            Rgb colour = Floor(px, py, tileDistance);
            for (const Disc& bullet : kBullets) {
                colour = Bullet(colour, px, py, bullet);
            }
            // Drawn after the bullets so that no trail or glow crosses the avatar.
            colour = Avatar(colour, px, py);
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), ToColor(colour, alpha));
        }
    }
    return image;
}
