#pragma once

#include <ctime>

// Makes every log line's stamp read the given time of day, so tests can
// compare whole lines.
void StopLogClockAt(int hours, int minutes, int seconds);

// A local time holding only the given time of day.
std::tm TimeOfDay(int hours, int minutes, int seconds);
