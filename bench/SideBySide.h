#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// Times two ways of doing the same work in turn, each iteration doing both,
// and reports their CPU times per run (microseconds) and how many times
// faster the shipped way is.
// `prepare`, when given, runs untimed before each pair.
void CompareSideBySide(benchmark::State& state, const std::function<void()>& shipped,
                       const std::function<void()>& reference, const std::function<void()>& prepare = {});
