#include "input/DeadZone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DeadZone, StickPositionsInsideTheRadialDeadZoneAreAtRestAndOutsideGrowFromItsEdgeToTheRim) {
    struct Case {
        sf::Vector2f stick;
        sf::Vector2f expected;
    };
    const float diagonal = 0.3f / std::sqrt(2.f);  // length 0.3 at 45 degrees
    for (const Case& c : {
             Case{{0.f, 0.f}, {0.f, 0.f}},
             Case{{0.24f, 0.f}, {0.f, 0.f}},
             Case{{0.f, -0.25f}, {0.f, 0.f}},
             // Both axes inside 0.25 but the length outside: radial, not per axis.
             Case{{0.2f, 0.2f}, {0.2f * (std::hypot(0.2f, 0.2f) - 0.25f) / 0.75f / std::hypot(0.2f, 0.2f),
                                 0.2f * (std::hypot(0.2f, 0.2f) - 0.25f) / 0.75f / std::hypot(0.2f, 0.2f)}},
             // One axis past 0.25, the length too: the direction is kept, not snapped to the axis.
             Case{{0.26f, 0.f}, {0.01f / 0.75f, 0.f}},
             Case{{-diagonal, diagonal}, {-diagonal * (0.05f / 0.75f) / 0.3f, diagonal * (0.05f / 0.75f) / 0.3f}},
             Case{{0.f, 0.625f}, {0.f, 0.5f}},
             Case{{-1.f, 0.f}, {-1.f, 0.f}},
             Case{{0.f, 1.f}, {0.f, 1.f}},
             // A square stick's corner reaches past the rim: still length 1.
             Case{{1.f, -1.f}, {1.f / std::sqrt(2.f), -1.f / std::sqrt(2.f)}},
         }) {
        SCOPED_TRACE(testing::Message() << "stick (" << c.stick.x << ", " << c.stick.y << ")");
        const sf::Vector2f moved = OutsideDeadZone(c.stick);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(moved.y, c.expected.y, 1e-5f);
    }
}

}  // namespace
