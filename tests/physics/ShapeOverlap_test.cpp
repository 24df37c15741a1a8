#include "physics/ShapeOverlap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const float kTolerance = 1e-4f;

// A circle given by its centre; its reference point is the top-left corner of
// its bounding square.
Circle CircleAround(sf::Vector2f centre, float radius) {
    return {centre - sf::Vector2f(radius, radius), radius};
}

struct CircleBoxCase {
    std::string name;
    sf::Vector2f centre;
    bool hit;
    float penetration;
    sf::Vector2f normal;
};

// The box spans x 100..150 and y 100..140; the circles have radius 10.
const sf::FloatRect kBox(100.f, 100.f, 50.f, 40.f);
const float kRadius = 10.f;

const std::vector<CircleBoxCase> kCircleBoxCases = {
    {"centre inside the box", {125.f, 120.f}, true, 10.f, {-1.f, 0.f}},
    {"centre on the left edge", {100.f, 120.f}, true, 10.f, {-1.f, 0.f}},
    {"centre on the bottom edge", {125.f, 140.f}, true, 10.f, {-1.f, 0.f}},
    {"left of the box", {94.f, 120.f}, true, 4.f, {-1.f, 0.f}},
    {"right of the box", {156.f, 120.f}, true, 4.f, {1.f, 0.f}},
    {"above the box", {125.f, 94.f}, true, 4.f, {0.f, -1.f}},
    {"below the box", {125.f, 146.f}, true, 4.f, {0.f, 1.f}},
    {"bottom-right corner, tie", {153.f, 143.f}, true, 5.757359f, {1.f, 0.f}},
    {"top-left corner, tie", {97.f, 97.f}, true, 5.757359f, {-1.f, 0.f}},
    {"bottom-right corner, mostly below", {152.f, 144.f}, true, 5.527864f, {0.f, 1.f}},
    {"top-right corner, mostly right", {154.f, 98.f}, true, 5.527864f, {1.f, 0.f}},
    {"just within reach", {159.5f, 120.f}, true, 0.5f, {1.f, 0.f}},
    {"exactly at reach", {160.f, 120.f}, false, 0.f, {}},
    {"corner out of reach", {158.f, 148.f}, false, 0.f, {}},
    {"far away", {125.f, 300.f}, false, 0.f, {}},
};

TEST(CircleBoxTest, HitPenetrationAndNormalFollowTheClosestPointOfTheBox) {
    for (const CircleBoxCase& c : kCircleBoxCases) {
        SCOPED_TRACE(c.name);
        const ShapeHit result = TestCircleBox(CircleAround(c.centre, kRadius), kBox);
        ASSERT_EQ(result.hit, c.hit);
        if (c.hit) {
            EXPECT_NEAR(result.penetration, c.penetration, kTolerance);
            EXPECT_EQ(result.normal, c.normal);
        }
    }
}

TEST(CircleBoxTest, ReadsTheCirclePositionAsTheCornerOfItsBoundingSquare) {
    // Placed with its reference point just left of the box, the circle's
    // centre is 10 pixels further right, inside the box.
    const Circle circle{{95.f, 110.f}, kRadius};
    const ShapeHit result = TestCircleBox(circle, kBox);
    EXPECT_TRUE(result.hit);
    EXPECT_FLOAT_EQ(result.penetration, kRadius);
}

struct CircleCircleCase {
    std::string name;
    sf::Vector2f centreOffset;
    bool hit;
    float penetration;
};

// Radii 3 and 4 meet below a centre distance of 5 (3² + 4² = 5²), not 7.
const std::vector<CircleCircleCase> kCircleCircleCases = {
    {"4.9 apart across", {4.9f, 0.f}, true, 0.1f},
    {"4.9 apart down", {0.f, 4.9f}, true, 0.1f},
    {"diagonal inside", {3.f, 3.9f}, true, 5.f - 4.920366f},
    {"same centre", {0.f, 0.f}, true, 5.f},
    {"exactly 5 apart", {5.f, 0.f}, false, 0.f},
    {"diagonal, exactly 5 apart", {3.f, 4.f}, false, 0.f},
    {"6 apart, less than the sum of the radii", {0.f, 6.f}, false, 0.f},
};

TEST(CircleCircleTest, CirclesMeetInsideTheRootOfTheSummedSquaredRadii) {
    const sf::Vector2f centre(50.f, 50.f);
    for (const CircleCircleCase& c : kCircleCircleCases) {
        SCOPED_TRACE(c.name);
        const Circle small = CircleAround(centre, 3.f);
        const Circle large = CircleAround(centre + c.centreOffset, 4.f);
        for (const ShapeHit& result : {TestCircleCircle(small, large), TestCircleCircle(large, small)}) {
            ASSERT_EQ(result.hit, c.hit);
            if (c.hit) {
                EXPECT_NEAR(result.penetration, c.penetration, kTolerance);
            }
        }
    }
}

TEST(CircleCircleTest, ComparesCentresNotReferencePoints) {
    // Same reference point, but the centres are (3, 3) and (5, 5): sqrt(8) apart,
    // while the contact distance is sqrt(9 + 25).
    const Circle small{{0.f, 0.f}, 3.f};
    const Circle large{{0.f, 0.f}, 5.f};
    const ShapeHit result = TestCircleCircle(small, large);
    EXPECT_TRUE(result.hit);
    EXPECT_NEAR(result.penetration, 5.830952f - 2.828427f, kTolerance);

    // Reference points 4 apart, inside the contact distance of 5; centres sqrt(26) apart.
    const Circle left{{0.f, 0.f}, 3.f};
    const Circle right{{4.f, 0.f}, 4.f};
    EXPECT_FALSE(TestCircleCircle(left, right).hit);
}

}  // namespace
