// One physics step of the shipped arena with 0, 500 and 2000 bullets in
// flight, three ways: the shipped pass, the plain pair loop it replaced, and
// Box2D 2.4 simulating the same bodies; and a map of 20,000 small blockers.
// The Ratios benchmark times all three in turn in the same iterations and
// reports the shipped pass's share of each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "ArenaBenchScene.h"
#include "Box2DScene.h"
#include "physics/PhysicsManager.h"
#include "support/ArenaPlay.h"
#include "support/LiteralPhysicsPass.h"
#include "support/PhysicsWorldState.h"

namespace {

const float kStep = ArenaPlay::kFrame;

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `step` from the same world state every iteration: a step takes
// players out and moves bullets on, which would change what the next one
// does. Only the step is timed, not the putting back.
void StepFromSameState(benchmark::State& state, const std::function<void()>& step) {
    PhysicsManager& physics = *PhysicsManager::Instance();
    const PhysicsWorldState start(physics);
    for (auto _ : state) {
        state.SetIterationTime(Seconds(step));
        start.Restore(physics);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    SetActiveBullets(static_cast<int>(state.range(0)));
    StepFromSameState(state, [] { PhysicsManager::Instance()->Step(kStep); });
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LiteralPairLoop(benchmark::State& state) {
    SetActiveBullets(static_cast<int>(state.range(0)));
    StepFromSameState(state, [] { LiteralStep(*PhysicsManager::Instance(), kStep); });
}
BENCHMARK(BM_LiteralPairLoop)->Arg(0)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Box2D runs on from step to step: its sensors take nobody out of play.
void BM_Box2DStep(benchmark::State& state) {
    SetActiveBullets(static_cast<int>(state.range(0)));
    Box2DScene scene(PhysicsManager::Instance()->bodies);
    for (auto _ : state) {
        scene.Step(kStep);
    }
}
BENCHMARK(BM_Box2DStep)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The shipped step's time is the one reported; the counters give it as a
// share of Box2D's and of the pair loop's, from the same iterations.
void BM_Ratios(benchmark::State& state) {
    SetActiveBullets(static_cast<int>(state.range(0)));
    PhysicsManager& physics = *PhysicsManager::Instance();
    const PhysicsWorldState start(physics);
    Box2DScene box2d(physics.bodies);
    double shipped = 0.0;
    double literal = 0.0;
    double engine = 0.0;
    for (auto _ : state) {
        const double mine = Seconds([&] { physics.Step(kStep); });
        start.Restore(physics);
        literal += Seconds([&] { LiteralStep(physics, kStep); });
        start.Restore(physics);
        engine += Seconds([&] { box2d.Step(kStep); });
        shipped += mine;
        state.SetIterationTime(mine);
    }
    state.counters["of_box2d"] = shipped / engine;
    state.counters["of_pair_loop"] = shipped / literal;
}
BENCHMARK(BM_Ratios)->Arg(500)->Arg(2000)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

// The 20,000 blockers take the arena's place in the physics list for the
// length of the benchmark. Nothing in that scene moves, so each step starts
// where the last one ended.
void StepManyBlockers(benchmark::State& state, const std::function<void()>& step) {
    PhysicsManager& physics = *PhysicsManager::Instance();
    auto arenaBodies = physics.bodies;
    physics.bodies = ManyBlockersBodies();
    for (auto _ : state) {
        state.SetIterationTime(Seconds(step));
    }
    physics.bodies = std::move(arenaBodies);
}

void BM_ManyBlockersStep(benchmark::State& state) {
    StepManyBlockers(state, [] { PhysicsManager::Instance()->Step(kStep); });
}
BENCHMARK(BM_ManyBlockersStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ManyBlockersPairLoop(benchmark::State& state) {
    StepManyBlockers(state, [] { LiteralStep(*PhysicsManager::Instance(), kStep); });
}
BENCHMARK(BM_ManyBlockersPairLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
