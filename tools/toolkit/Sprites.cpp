#include "Sprites.h"

#include <array>
#include <cmath>

namespace {

const float kAvatarRadius = 30.f;
const float kAvatarRim = 2.5f;

// A point inside the upward-pointing triangle (apex, then the two base corners).
bool InTriangle(float px, float py, Vec2 a, Vec2 b, Vec2 c) {
    const auto side = [&](Vec2 p0, Vec2 p1) { return (p1.x - p0.x) * (py - p0.y) - (p1.y - p0.y) * (px - p0.x); };
    const float s0 = side(a, b);
    const float s1 = side(b, c);
    const float s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Four samples per pixel for smooth edges on the arrow.
float TriangleCoverage(int x, int y, Vec2 a, Vec2 b, Vec2 c) {
    float covered = 0.f;
    for (float sy : {0.25f, 0.75f}) {
        for (float sx : {0.25f, 0.75f}) {
            covered += InTriangle(static_cast<float>(x) + sx, static_cast<float>(y) + sy, a, b, c) ? 0.25f : 0.f;
        }
    }
    return covered;
}

// Rotation 0 faces up: the arrow at the top shows where the player looks.
Rgb AvatarBody(Rgb colour, float px, float py, float d) {
    const float centre = kPlayerSize * 0.5f;
    const float light = Clamp01(1.f - Distance(px, py, centre - 10.f, centre - 12.f) / (kAvatarRadius * 1.6f));
    Rgb body = Mix(colour * 0.7f, Mix(colour, kWhite, 0.25f), light);
    if (d > kAvatarRadius - kAvatarRim) {
        body = colour * 0.38f;
    }
    return body;
}

// The bullet must read at a glance on the dark floor and must not pass for
// the orange vents that mark the turrets: a white-hot core in a magenta
// glow, ringed in near-black so it also stands out on walls and pillars.
const Rgb kBulletCore = {255, 255, 255};
const Rgb kBulletBody = {255, 64, 196};
const Rgb kBulletEdge = {180, 20, 150};
const Rgb kBulletRing = {24, 6, 30};

}  // namespace

sf::Image PaintAvatar(const PlayerLook& player) {
    sf::Image image;
    image.create(kPlayerSize, kPlayerSize, sf::Color::Transparent);
    const float centre = kPlayerSize * 0.5f;
    const Vec2 apex = {centre, 6.f};
    const Vec2 baseLeft = {centre - 10.f, 21.f};
    const Vec2 baseRight = {centre + 10.f, 21.f};
    const float pipRadius = 3.f;
    const float pipGap = 9.f;
    const float pipRow = centre + 12.f;
    const float firstPip = centre - pipGap * static_cast<float>(player.id) * 0.5f;
    for (int y = 0; y < kPlayerSize; ++y) {
        for (int x = 0; x < kPlayerSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = Distance(px, py, centre, centre);
            const float alpha = Clamp01(kAvatarRadius + 0.5f - d);
            if (alpha <= 0.f) {
                continue;
            }
            Rgb colour = AvatarBody(player.colour, px, py, d);
            colour = Mix(colour, kWhite, 0.92f * TriangleCoverage(x, y, apex, baseLeft, baseRight));
            // One pip per player number, for those who cannot tell the colours apart.
            for (int pip = 0; pip <= player.id; ++pip) {
                const float pipX = firstPip + pipGap * static_cast<float>(pip);
                colour = Mix(colour, kWhite, 0.85f * Clamp01(pipRadius + 0.5f - Distance(px, py, pipX, pipRow)));
            }
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), ToColor(colour, alpha));
        }
    }
    return image;
}

sf::Image PaintBullet() {
    sf::Image image;
    image.create(kBulletSize, kBulletSize, sf::Color::Transparent);
    const float centre = kBulletSize * 0.5f;
    const float radius = centre - 0.25f;
    const float ringWidth = 1.6f;
    const float coreRadius = 2.f;
    const float coreFade = 2.5f;
    for (int y = 0; y < kBulletSize; ++y) {
        for (int x = 0; x < kBulletSize; ++x) {
            const float d = Distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, centre, centre);
            const float alpha = Clamp01(radius + 0.5f - d);
            if (alpha <= 0.f) {
                continue;
            }
            const float body = radius - ringWidth;
            Rgb colour = Mix(kBulletBody, kBulletEdge, Clamp01((d - coreRadius) / (body - coreRadius)));
            colour = Mix(colour, kBulletCore, Clamp01((coreRadius + coreFade - d) / coreFade));
            colour = Mix(colour, kBulletRing, Clamp01(d - body + 0.5f));
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), ToColor(colour, alpha));
        }
    }
    return image;
}
