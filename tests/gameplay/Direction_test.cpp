/*
 * Checks the scaling of movement directions and the inverse square root helper against known
 * values.
 */
#include "gameplay/Direction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const float kTolerance = 1e-4f;

struct NormaliseCase {
    const char* what;
    sf::Vector2f given;
    sf::Vector2f expected;
};

}  // namespace

TEST(NormaliseDirection, RescalesOnlyWhenTheWholePartOfTheSquaredLengthIsTwoOrMore) {
    // The rows around the threshold matter most: 1.41 squared is 1.988, whose whole part is 1, so
    // it stays as given, while 1.415 squared is 2.002 and is scaled to 1. Zero must come back as
    // zero, not NaN.
    const std::vector<NormaliseCase> cases = {
        {"full diagonal", {1.f, 1.f}, {0.7071f, 0.7071f}},
        {"full diagonal up and left", {-1.f, -1.f}, {-0.7071f, -0.7071f}},
        {"half a diagonal left after a release", {0.7071f, 0.f}, {0.7071f, 0.f}},
        {"one axis", {0.f, -1.f}, {0.f, -1.f}},
        {"longer than one but squared below two", {1.41f, 0.f}, {1.41f, 0.f}},
        {"squared just over two", {1.415f, 0.f}, {1.f, 0.f}},
        {"three four five", {3.f, 4.f}, {0.6f, 0.8f}},
        {"short", {0.5f, 0.f}, {0.5f, 0.f}},
        {"zero", {0.f, 0.f}, {0.f, 0.f}},
    };
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const sf::Vector2f result = NormaliseDirection(c.given);
        EXPECT_NEAR(result.x, c.expected.x, kTolerance);
        EXPECT_NEAR(result.y, c.expected.y, kTolerance);
    }
}

TEST(FastInverseSqrt, IsCloseToTheExactInverseSquareRoot) {
    for (const float s : {2.f, 25.f, 1e4f, 0.01f}) {
        SCOPED_TRACE(s);
        const float exact = 1.f / std::sqrt(s);
        // The allowance scales with the result: for 25 the exact value is 0.2, so the error may be
        // at most 0.0000002.
        EXPECT_NEAR(FastInverseSqrt(s), exact, exact * 1e-6f);
    }
}
