// The object update against what it replaced and against the physics step.
// ObjectPassSideBySide: one walk of the update list with 0 or 2,000 bullets in
// flight, the shipped walk (active objects only) beside the walk over every
// place that checks each object's flag, on the same objects in turn.
// UpdateAgainstPhysicsStep: the whole Game::Update of a frame (input,
// physics, objects, state) beside one physics step alone from the same world,
// and how many steps' worth the frame costs, and the object walk's share.
// The Crowd forms need a pool of 20,000, so run them on their own:
//   tandrel_bench --benchmark_filter=CrowdObjectPass

#include <benchmark/benchmark.h>

#include <functional>

#include "ArenaBenchScene.h"
#include "SideBySide.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "support/ArenaPlay.h"
#include "support/PhysicsWorldState.h"

namespace {

const unsigned int kCrowdPool = 20000;
// Frames after the launch before the timed work, so the bullets are under way.
const int kSettlingFrames = 2;

// The walk the update list replaced: every place, each object's flag read.
void WalkEveryPlace() {
    for (const auto& object : UpdateManager::Instance()->gameObjects) {
        if (object->active) {
            for (const auto& component : object->components) {
                component->Update(ArenaPlay::kFrame);
            }
        }
    }
}

void StartCrowd(ArenaPlay& arena, int bullets) {
    arena.Restart(bullets);
    for (int frame = 0; frame < kSettlingFrames; ++frame) {
        arena.Update();
    }
}

// The crowd is started afresh before each pair (untimed): the turrets fire as
// they are updated, and nothing moves the bullets out of play meanwhile. The
// walk that goes first finds less in the cache, so they take turns at it.
void CompareObjectPasses(benchmark::State& state, unsigned int pool) {
    ArenaPlay& arena = LoadedArena(pool);
    const int bullets = static_cast<int>(state.range(0));
    const auto shipped = [] { UpdateManager::Instance()->Update(ArenaPlay::kFrame); };
    double shippedSeconds = 0.0;
    double everyPlaceSeconds = 0.0;
    bool shippedFirst = true;
    for (auto _ : state) {
        StartCrowd(arena, bullets);
        if (shippedFirst) {
            shippedSeconds += CpuSecondsOf(shipped);
            everyPlaceSeconds += CpuSecondsOf(WalkEveryPlace);
        } else {
            everyPlaceSeconds += CpuSecondsOf(WalkEveryPlace);
            shippedSeconds += CpuSecondsOf(shipped);
        }
        shippedFirst = !shippedFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["active_bullets"] = arena.ActiveBullets();
    state.counters["shipped_us"] = shippedSeconds / runs * 1e6;
    state.counters["every_place_us"] = everyPlaceSeconds / runs * 1e6;
    state.counters["times_faster"] = shippedSeconds > 0.0 ? everyPlaceSeconds / shippedSeconds : 0.0;
}

void BM_ObjectPassSideBySide(benchmark::State& state) {
    CompareObjectPasses(state, ArenaPlay::kPoolSize);
}
BENCHMARK(BM_ObjectPassSideBySide)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_CrowdObjectPassSideBySide(benchmark::State& state) {
    if (LoadedPool() != 0 && LoadedPool() != kCrowdPool) {
        state.SkipWithError("the arena was loaded with another pool: run the Crowd benchmarks on their own");
        return;
    }
    CompareObjectPasses(state, kCrowdPool);
}
BENCHMARK(BM_CrowdObjectPassSideBySide)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Each iteration starts the crowd afresh (untimed), takes one physics step and
// puts the world back, then runs the frame's whole update from there; then,
// from a fresh start again, the object walk alone, so what the update costs
// beyond the step can be told apart: `objects_per_step` of it is the walk.
void BM_UpdateAgainstPhysicsStep(benchmark::State& state) {
    ArenaPlay& arena = LoadedArena();
    PhysicsManager& physics = *PhysicsManager::Instance();
    const int bullets = static_cast<int>(state.range(0));
    double stepSeconds = 0.0;
    double updateSeconds = 0.0;
    double objectSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        StartCrowd(arena, bullets);
        const PhysicsWorldState start(physics);
        state.ResumeTiming();
        stepSeconds += CpuSecondsOf([&] { physics.Step(ArenaPlay::kFrame); });
        state.PauseTiming();
        start.Restore(physics);
        state.ResumeTiming();
        updateSeconds += CpuSecondsOf([&] { arena.Update(); });
        state.PauseTiming();
        StartCrowd(arena, bullets);
        state.ResumeTiming();
        objectSeconds += CpuSecondsOf([] { UpdateManager::Instance()->Update(ArenaPlay::kFrame); });
    }
    const double runs = static_cast<double>(state.iterations());
    const auto perStep = [&](double seconds) { return stepSeconds > 0.0 ? seconds / stepSeconds : 0.0; };
    state.counters["step_us"] = stepSeconds / runs * 1e6;
    state.counters["update_us"] = updateSeconds / runs * 1e6;
    state.counters["objects_us"] = objectSeconds / runs * 1e6;
    state.counters["update_per_step"] = perStep(updateSeconds);
    state.counters["objects_per_step"] = perStep(objectSeconds);
}
BENCHMARK(BM_UpdateAgainstPhysicsStep)->Arg(0)->Arg(2000)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
