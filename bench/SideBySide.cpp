/*
 * Sums each way's thread CPU time separately across the iterations and reports the averages as
 * counters, since the benchmark's own timer covers both ways together.
 */
#include "SideBySide.h"

#include <ctime>

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double CpuSecondsOf(const std::function<void()>& work) {
    const double start = ThreadSeconds();
    work();
    // Work handed to other threads is not counted.
    return ThreadSeconds() - start;
}

void CompareSideBySide(benchmark::State& state, const std::function<void()>& shipped,
                       const std::function<void()>& reference, const std::function<void()>& prepare) {
    double shippedSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state) {
        // The default `{}` is an empty function, which tests false.
        if (prepare) {
            prepare();
        }
        shippedSeconds += CpuSecondsOf(shipped);
        referenceSeconds += CpuSecondsOf(reference);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["shipped_us"] = shippedSeconds / runs * 1e6;
    state.counters["reference_us"] = referenceSeconds / runs * 1e6;
    // 0.5 s shipped against 2 s gives 4; a zero sum reports 0 instead of dividing.
    state.counters["times_faster"] = shippedSeconds > 0.0 ? referenceSeconds / shippedSeconds : 0.0;
}
