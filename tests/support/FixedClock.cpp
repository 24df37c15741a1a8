/*
 * Replaces the log's time source with a function that returns a stored time, which each new call
 * to StopLogClockAt overwrites.
 */
#include "support/FixedClock.h"

#include "core/Debug.h"

std::tm TimeOfDay(int hours, int minutes, int seconds) {
    std::tm time{};
    time.tm_hour = hours;
    time.tm_min = minutes;
    time.tm_sec = seconds;
    return time;
}

namespace {
std::tm fixedTime{};
}

void StopLogClockAt(int hours, int minutes, int seconds) {
    fixedTime = TimeOfDay(hours, minutes, seconds);
    Debug::localTime = [] { return fixedTime; };
}
