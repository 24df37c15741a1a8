/*
 * Checks how a stick position is packed into PlayerInput as whole steps per axis, and how it reads
 * back and compares. FromStick passes a raw position through OutsideDeadZone and then SetStick, so
 * the first test covers both stages together. The other tests give SetStick a push directly, with
 * no dead zone taken out. The stored steps are read from stickX and stickY, the push from Stick().
 */
#include "input/PlayerInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/DeadZone.h"

namespace {

// A pad's stick, as a tick takes it in: the dead zone out, then a byte per axis.
PlayerInput FromStick(sf::Vector2f stick) {
    PlayerInput input;
    input.SetStick(OutsideDeadZone(stick));
    return input;
}

TEST(PlayerInput, TheStickIsKeptAsAByteAStepOnEachSideOfTheDeadZone) {
    struct Case {
        sf::Vector2f stick;
        int x;
        int y;
    };
    // The numbers follow from a dead zone of 0.25 and 127 steps to the rim. A stick at 0.26 pushes
    // (0.26 - 0.25) / 0.75 = 0.0133, times 127 is 1.69, kept as 2. At 0.625 the push is 0.5, or
    // 63.5 steps, kept as 64.
    for (const Case& c : {
             Case{{0.f, 0.f}, 0, 0},
             Case{{0.24f, 0.f}, 0, 0},
             Case{{0.f, -0.25f}, 0, 0},
             // Just past the edge the push rounds to nothing, yet it still moves by one step.
             Case{{0.2501f, 0.f}, 1, 0},
             Case{{0.f, -0.2501f}, 0, -1},
             Case{{0.26f, 0.f}, 2, 0},
             // Half pushed: half the rim, the analog feel kept.
             Case{{0.625f, 0.f}, 64, 0},
             Case{{0.f, -0.625f}, 0, -64},
             Case{{1.f, 0.f}, 127, 0},
             Case{{-1.f, 0.f}, -127, 0},
             Case{{0.f, 1.f}, 0, 127},
             Case{{0.f, -1.f}, 0, -127},
             // A square stick's corner: length 1 at 45 degrees.
             Case{{1.f, -1.f}, 90, -90},
         }) {
        SCOPED_TRACE(testing::Message() << "stick (" << c.stick.x << ", " << c.stick.y << ")");
        const PlayerInput input = FromStick(c.stick);
        EXPECT_EQ(input.stickX, c.x);
        EXPECT_EQ(input.stickY, c.y);
        EXPECT_EQ(input.held, 0) << "a stick holds no action";
    }
}

TEST(PlayerInput, TheStickReadsBackAsThePushToWithinHalfAStepAndNeverPastTheRim) {
    for (const sf::Vector2f push : {sf::Vector2f(0.5f, 0.f), sf::Vector2f(-0.3f, 0.8f), sf::Vector2f(0.f, -1.f),
                                    sf::Vector2f(0.01f, 0.02f)}) {
        SCOPED_TRACE(testing::Message() << "push (" << push.x << ", " << push.y << ")");
        PlayerInput input;
        input.SetStick(push);
        // Rounding to the nearest step is off by at most half of 1/127: -0.3 is -38.1 steps, kept
        // as -38, and reads back as about -0.2992.
        EXPECT_NEAR(input.Stick().x, push.x, 0.5f / 127.f);
        EXPECT_NEAR(input.Stick().y, push.y, 0.5f / 127.f);
    }
    PlayerInput corner;
    corner.SetStick({1.f / std::sqrt(2.f), -1.f / std::sqrt(2.f)});
    EXPECT_EQ(corner.stickX, 90) << "rounded up, 0.2% past the rim";
    // 90 / 127 on both axes has a length of about 1.0022, so Stick() must shorten the whole vector
    // as well as divide each axis by 127.
    EXPECT_NEAR(std::hypot(corner.Stick().x, corner.Stick().y), 1.f, 1e-5f) << "read back at the rim";
}

TEST(PlayerInput, APushPastTheRimStopsAtItOnBothSides) {
    PlayerInput input;
    // Each axis is limited on its own: scaling the vector back to length 1 would give 90 and -90
    // instead.
    input.SetStick({2.f, -2.f});
    EXPECT_EQ(input.stickX, 127);
    EXPECT_EQ(input.stickY, -127) << "-128 is never written";
}

TEST(PlayerInput, InputsDifferByTheirStickAsWellAsByTheirActions) {
    PlayerInput still;
    PlayerInput pushed;
    pushed.SetStick({0.f, 0.5f});
    EXPECT_NE(still, pushed);
    PlayerInput sideways;
    // The same push on the other axis, so a comparison that looked at one axis or at the length
    // alone would fail here.
    sideways.SetStick({0.5f, 0.f});
    EXPECT_NE(pushed, sideways);
    still.SetStick({0.f, 0.5f});
    EXPECT_EQ(still, pushed);
}

}  // namespace
