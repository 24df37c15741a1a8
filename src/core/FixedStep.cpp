/*
 * Turns frame time into whole ticks and carries the remainder in owed to the next frame.
 */
#include "core/FixedStep.h"

int FixedStep::TicksFor(std::int64_t frameMicroseconds, int speed) {
    if (frameMicroseconds > 0) {
        owed += frameMicroseconds * kTicksPerSecond * speed;
    }
    const std::int64_t due = owed / kMicrosecondsPerSecond;
    const std::int64_t cap = static_cast<std::int64_t>(kMaxTicksPerFrame) * speed;
    if (due > cap) {
        owed = 0;
        return static_cast<int>(cap);
    }
    // A frame of 16667 microseconds adds 4000080: four ticks, with 80 carried over.
    owed -= due * kMicrosecondsPerSecond;
    return static_cast<int>(due);
}

void FixedStep::Restart() {
    owed = 0;
}
