#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "support/ArenaInPlay.h"

// The game's managers exist once per process, so every benchmark plays on one
// shipped arena, started on first use. Needs a display (run under xvfb-run).
ArenaInPlay& SharedArena();

// Times two ways of doing the same work in turn, each iteration doing both,
// and reports their CPU times per run (microseconds) and how many times
// faster the shipped way is.
void CompareSideBySide(benchmark::State& state, const std::function<void()>& shipped,
                       const std::function<void()>& reference);
