#pragma once

#include <cstdint>

// The simulation's clock when it runs in fixed ticks: real time goes in frame
// by frame, whole ticks of exactly kTickSeconds come out. Time is kept in
// whole microseconds, as the frame clock measures it, so frames of any length
// add up to the same ticks without rounding drift.
//
// A tick of 1/240 s is a whole number of ticks per frame at 30, 60, 120 and
// 240 frames a second, so motion moves evenly there; at 144 frames get one or
// two ticks, an unevenness of one 4 ms tick. At 1/120 s, a frame at 144 would
// now and then get no tick at all and show the last picture again.
class FixedStep {
public:
    static constexpr int kTicksPerSecond = 240;
    static constexpr float kTickSeconds = 1.f / kTicksPerSecond;
    // A tenth of a second: a longer stall (a dragged window, a busy machine)
    // drops the time beyond it instead of running a burst of ticks that
    // makes the next frame late too.
    static constexpr int kMaxTicksPerFrame = kTicksPerSecond / 10;
    // The step the speeds, the damping and the dash were tuned at, one frame
    // at 60 a second; the fixed step keeps their effect per second.
    static constexpr float kTunedSeconds = 1.f / 60.f;

    // The ticks to run for a frame of this length, at most kMaxTicksPerFrame.
    // `speed` runs that many times as fast (a replay at 2 or 4 times), with the
    // cap raised alike.
    int TicksFor(std::int64_t frameMicroseconds, int speed = 1);
    // Forgets the time not yet paid out.
    void Restart();

private:
    static constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

    // Microseconds times ticks per second, so that one tick is exactly kMicrosecondsPerSecond.
    std::int64_t owed = 0;
};
