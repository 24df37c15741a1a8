/*
 * Draws a HitBurst onto a small canvas early and late in its life and compares the two pictures by
 * their pixels. The burst switches its GameObject on at Start and off when its lifetime has run,
 * which is what lets the same burst be started again.
 */
#include "gameplay/HitBurst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "objects/GameObject.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"

namespace {

const sf::Color kFloor(20, 20, 20);
const sf::Vector2f kCentre(100.f, 100.f);

// How many pixels of the canvas are closer to `colour` than to the floor.
int PixelsTowards(const sf::Image& image, sf::Color colour) {
    int count = 0;
    for (unsigned int y = 0; y < image.getSize().y; ++y) {
        for (unsigned int x = 0; x < image.getSize().x; ++x) {
            const sf::Color p = image.getPixel(x, y);
            const int toColour = std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b);
            const int toFloor = std::abs(p.r - kFloor.r) + std::abs(p.g - kFloor.g) + std::abs(p.b - kFloor.b);
            // A pixel equally far from both colours counts as floor, so plain floor pixels add
            // nothing.
            count += toColour < toFloor ? 1 : 0;
        }
    }
    return count;
}

int Reddest(const sf::Image& image) {
    int reddest = 0;
    for (unsigned int y = 0; y < image.getSize().y; ++y) {
        for (unsigned int x = 0; x < image.getSize().x; ++x) {
            const sf::Color p = image.getPixel(x, y);
            // Red minus green is 0 on the grey floor and 222 - 62 = 160 at full burst colour, so
            // the highest value measures how strongly the ring still shows.
            reddest = std::max(reddest, p.r - p.g);
        }
    }
    return reddest;
}

}  // namespace

TEST(HitBurst, ARingInItsColourSpreadsAroundItsCentreAndFadesUntilItsObjectSwitchesOff) {
    UsePrivateDisplay();
    auto object = std::make_shared<GameObject>("HitBurst", 0);
    HitBurst burst(20, object);
    const sf::Color red(222, 62, 62);

    burst.Start(kCentre, red);
    ASSERT_TRUE(object->active);
    Canvas early(200, 200, kFloor);
    burst.Draw(early.target());
    const sf::Image earlyPicture = early.Snapshot();
    EXPECT_EQ(earlyPicture.getPixel(100, 100), kFloor) << "a ring, open in the middle";
    EXPECT_GT(PixelsTowards(earlyPicture, red), 50);

    burst.Update(HitBurst::kLifetime * 0.75f);
    ASSERT_TRUE(object->active);
    Canvas late(200, 200, kFloor);
    burst.Draw(late.target());
    const sf::Image latePicture = late.Snapshot();
    EXPECT_LT(Reddest(latePicture), Reddest(earlyPicture) * 0.6f) << "fading";
    // Wider: something of it lies beyond the starting ring's reach.
    bool wider = false;
    // Scans rightwards from the centre along its own row, 30 to 63 pixels out, and stops at the
    // first pixel that is not floor.
    for (unsigned int x = 100 + 30; x < 100 + 64 && !wider; ++x) {
        wider = latePicture.getPixel(x, 100) != kFloor;
    }
    EXPECT_TRUE(wider);

    // With the 0.75 above, this completes exactly one lifetime.
    burst.Update(HitBurst::kLifetime * 0.25f);
    EXPECT_FALSE(object->active) << "gone after its time";

    burst.Start(kCentre, red);
    EXPECT_TRUE(object->active) << "a pooled burst starts again";
    EXPECT_EQ(burst.age, 0.f);
}
