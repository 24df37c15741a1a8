#include "support/FixedClock.h"

#include "core/Debug.h"

std::tm TimeOfDay(int hours, int minutes, int seconds) {
    std::tm time{};
    time.tm_hour = hours;
    time.tm_min = minutes;
    time.tm_sec = seconds;
    return time;
}

void StopLogClockAt(int hours, int minutes, int seconds) {
    Debug::localTime = [=] { return TimeOfDay(hours, minutes, seconds); };
}
