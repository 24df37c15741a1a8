/*
 * Checks how FixedStep turns frame times in microseconds into whole ticks, at 240 ticks a second.
 * Each call to TicksFor adds to the time carried over in the object, so the order of calls within
 * a test matters, and each test or case starts with a new object. The frame times are chosen just
 * below, at or above a tick to show what is carried over and what is dropped.
 */
#include "core/FixedStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const std::int64_t kOneTick = 1000000 / FixedStep::kTicksPerSecond;  // 4166 us, a little short of a tick

struct Pace {
    const char* name;
    std::int64_t frameMicroseconds;
    int frames;
};

// A second of frames at each common rate pays out the second's ticks, less
// only what the frames' whole microseconds fall short of a second.
TEST(FixedStep, FramesOfAnyLengthAddUpToTheTicksOfTheirTime) {
    const std::vector<Pace> paces = {
        {"30 a second", 33333, 30}, {"60 a second", 16667, 60}, {"144 a second", 6944, 144},
        {"240 a second", 4167, 240}, {"1000 a second", 1000, 1000},
    };
    for (const Pace& pace : paces) {
        FixedStep step;
        int ticks = 0;
        for (int frame = 0; frame < pace.frames; ++frame) {
            ticks += step.TicksFor(pace.frameMicroseconds);
        }
        const std::int64_t total = pace.frameMicroseconds * pace.frames;
        // The division rounds down as the step does: 30 frames of 33333 us make 999990 us, which
        // is 239 ticks and not 240.
        EXPECT_EQ(ticks, total * FixedStep::kTicksPerSecond / 1000000) << pace.name;
    }
}

TEST(FixedStep, TimeShortOfATickWaitsForTheNextFrame) {
    FixedStep step;
    EXPECT_EQ(step.TicksFor(kOneTick), 0);
    EXPECT_EQ(step.TicksFor(1), 1);  // 4167 us in all: one tick, with 0.08 us over
    EXPECT_EQ(step.TicksFor(kOneTick), 0);
    EXPECT_EQ(step.TicksFor(kOneTick), 1);
}

// A frame of 16667 us is worth 4.00008 ticks, so the excess adds up to a fifth tick only after
// 12500 frames; these first four each pay 4.
TEST(FixedStep, SixtyFramesASecondRunFourTicksAFrameAndNowAndThenFive) {
    FixedStep step;
    std::vector<int> counts;
    for (int frame = 0; frame < 4; ++frame) {
        counts.push_back(step.TicksFor(16667));
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 4, 4}));
}

TEST(FixedStep, AStallRunsAtMostTheCapAndDropsTheRest) {
    const std::int64_t cap = FixedStep::kMaxTicksPerFrame;
    struct Case {
        const char* name;
        std::int64_t frame;
        int ticks;
        // What a next frame just long enough for one more tick then pays.
        int next;
    };
    // This has to divide without a remainder, or the time would fall just short of the cap and the
    // "exactly the cap" case would pay one tick fewer.
    const std::int64_t capTime = cap * 1000000 / FixedStep::kTicksPerSecond;
    const std::vector<Case> cases = {
        {"just under the cap keeps its remainder", capTime - 1, static_cast<int>(cap) - 1, 1},
        {"exactly the cap", capTime, static_cast<int>(cap), 0},
        {"just over the cap drops the rest", capTime + kOneTick + 10, static_cast<int>(cap), 0},
        {"a stall of a minute", 60000000, static_cast<int>(cap), 0},
    };
    for (const Case& c : cases) {
        FixedStep step;
        EXPECT_EQ(step.TicksFor(c.frame), c.ticks) << c.name;
        // One microsecond more completes a tick only where the first frame ended 1 us short of it.
        // After a capped frame it must pay nothing, which shows that the excess was dropped.
        EXPECT_EQ(step.TicksFor(1), c.next) << c.name;
    }
}

TEST(FixedStep, FasterRunsPayOutTicksAsManyTimesOverWithTheCapRaisedAlike) {
    for (int speed : {1, 2, 4}) {
        FixedStep step;
        EXPECT_EQ(step.TicksFor(16667, speed), 4 * speed) << speed;
        EXPECT_EQ(step.TicksFor(60000000, speed), FixedStep::kMaxTicksPerFrame * speed) << speed;
    }
}

TEST(FixedStep, NoTimeOrTimeRunningBackwardsRunsNoTick) {
    FixedStep step;
    EXPECT_EQ(step.TicksFor(0), 0);
    EXPECT_EQ(step.TicksFor(-50000), 0);
    // Negative time must not be held as a debt: 4167 us still pay a full tick right after the step
    // of -50000 us.
    EXPECT_EQ(step.TicksFor(kOneTick + 1), 1);
}

TEST(FixedStep, ARestartForgetsTheTimeNotYetPaidOut) {
    FixedStep step;
    EXPECT_EQ(step.TicksFor(kOneTick), 0);
    step.Restart();
    // Without the restart the two frames would make 8332 us and pay one tick here.
    EXPECT_EQ(step.TicksFor(kOneTick), 0);
    EXPECT_EQ(step.TicksFor(kOneTick), 1);
}

}  // namespace
