#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// The calling thread's CPU time so far: the machine is shared, and work that
// waits for a core is not slower for it.
double ThreadSeconds();
// The calling thread's CPU time that `work` takes.
double CpuSecondsOf(const std::function<void()>& work);

// Times two ways of doing the same work in turn, each iteration doing both,
// and reports their CPU times per run (microseconds) and how many times
// faster the shipped way is.
// `prepare`, when given, runs untimed before each pair.
void CompareSideBySide(benchmark::State& state, const std::function<void()>& shipped,
                       const std::function<void()>& reference, const std::function<void()>& prepare = {});
