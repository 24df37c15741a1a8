// Twenty thousand bullets: one simulated frame (input, physics, objects,
// state) and the world's draw submission with none, 2,000 and 20,000 bullets
// in flight, timed in turn in the same iterations, and what each bullet adds
// at either count. The arena needs a pool of 20,000, so run these on their own:
//   tandrel_bench --benchmark_filter=Crowd

#include <benchmark/benchmark.h>

#include <array>
#include <functional>

#include "ArenaBenchScene.h"
#include "SideBySide.h"
#include "rendering/RenderManager.h"
#include "support/ArenaPlay.h"

namespace {

const unsigned int kCrowdPool = 20000;
const std::array<int, 3> kCrowds = {0, 2000, 20000};
// Frames after the launch before the timed one, so the bullets are under way
// and their sprites have followed them.
const int kSettlingFrames = 2;

// Times `work` with each crowd in flight in turn, every iteration, and
// reports the mean CPU time at each and the time each bullet adds over the
// empty arena, at 2,000 and at 20,000, with their ratio.
void CompareCrowds(benchmark::State& state, const std::function<void(ArenaPlay&)>& work) {
    if (LoadedPool() != 0 && LoadedPool() != kCrowdPool) {
        state.SkipWithError("the arena was loaded with another pool: run the Crowd benchmarks on their own");
        return;
    }
    ArenaPlay& arena = LoadedArena(kCrowdPool);
    RenderManager::Instance()->drawDebug = false;
    std::array<double, kCrowds.size()> seconds{};
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCrowds.size(); ++i) {
            state.PauseTiming();
            arena.Restart(kCrowds[i]);
            for (int frame = 0; frame < kSettlingFrames; ++frame) {
                arena.Update();
            }
            state.ResumeTiming();
            const double start = ThreadSeconds();
            work(arena);
            seconds[i] += ThreadSeconds() - start;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const auto perBullet = [&](std::size_t i) { return (seconds[i] - seconds[0]) / runs / kCrowds[i] * 1e9; };
    state.counters["empty_us"] = seconds[0] / runs * 1e6;
    state.counters["at_2000_us"] = seconds[1] / runs * 1e6;
    state.counters["at_20000_us"] = seconds[2] / runs * 1e6;
    state.counters["ns_per_bullet_2000"] = perBullet(1);
    state.counters["ns_per_bullet_20000"] = perBullet(2);
    state.counters["per_bullet_ratio"] = perBullet(1) > 0.0 ? perBullet(2) / perBullet(1) : 0.0;
}

void BM_CrowdFrame(benchmark::State& state) {
    CompareCrowds(state, [](ArenaPlay& arena) { arena.Update(); });
}
BENCHMARK(BM_CrowdFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_CrowdDrawSubmission(benchmark::State& state) {
    CompareCrowds(state, [](ArenaPlay& arena) { RenderManager::Instance()->Draw(arena.game().window); });
}
BENCHMARK(BM_CrowdDrawSubmission)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
