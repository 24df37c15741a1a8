// One physics step of the shipped arena with 0, 500 and 2000 bullets in
// flight, four ways: the shipped pass, the plain pair loop it replaced, the
// same step over flat arrays (the floor), and Box2D 2.4 simulating the same
// bodies; a map of 20,000 small blockers; and the arena beside a pool of idle
// slots. The Ratios and Floor benchmarks time the ways in turn in the same
// iterations and report the shipped pass's share of each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "ArenaBenchScene.h"
#include "Box2DScene.h"
#include "FlatReferenceStep.h"
#include "SideBySide.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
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

// The shipped step against the flat-array step of the same bodies and against
// Box2D's, all three in turn in the same iterations. Before timing, one step
// of each from the same start must leave every body alike, bit for bit: a
// floor that skipped work the pass does would not be one.
void BM_Floor(benchmark::State& state) {
    SetActiveBullets(static_cast<int>(state.range(0)));
    PhysicsManager& physics = *PhysicsManager::Instance();
    const PhysicsWorldState start(physics);
    const FlatReferenceStep flatStart(physics);
    {
        FlatReferenceStep flat = flatStart;
        flat.Step(kStep);
        physics.Step(kStep);
        const std::string difference = flat.Difference(physics);
        start.Restore(physics);
        if (!difference.empty()) {
            state.SkipWithError(("the flat step differs from the pass at " + difference).c_str());
            return;
        }
    }
    Box2DScene box2d(physics.bodies);
    double shipped = 0.0;
    double floor = 0.0;
    double engine = 0.0;
    for (auto _ : state) {
        shipped += CpuSecondsOf([&] { physics.Step(kStep); });
        start.Restore(physics);
        FlatReferenceStep flat = flatStart;
        floor += CpuSecondsOf([&] { flat.Step(kStep); });
        engine += CpuSecondsOf([&] { box2d.Step(kStep); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["shipped_us"] = shipped / runs * 1e6;
    state.counters["flat_us"] = floor / runs * 1e6;
    state.counters["box2d_us"] = engine / runs * 1e6;
    state.counters["of_flat"] = shipped / floor;
    state.counters["of_box2d"] = shipped / engine;
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Idle bullets' bodies, as the factory builds them but never put in play.
std::vector<std::shared_ptr<RigidBodyComponent>> IdleBullets(std::size_t count) {
    std::vector<std::shared_ptr<RigidBodyComponent>> made;
    for (std::size_t i = 0; i < count; ++i) {
        auto object = std::make_shared<GameObject>("Bullet", ObjectTag::Bullet);
        auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
        auto circle = std::make_shared<CircleCollisionComponent>(false, object, body, 4.f);
        body->AddCollider(circle);
        object->AddComponent(body);
        object->AddComponent(circle);
        made.push_back(body);
    }
    return made;
}

// The arena with 2000 bullets in flight, stepped with and without this many
// idle slots after its bodies, in turn in the same iterations: idle slots
// should add nothing. Each list gets one untimed step after it is swapped
// in, so that what the pass remembers of a list is not counted.
void BM_IdleSlots(benchmark::State& state) {
    SetActiveBullets(ArenaPlay::kPoolSize);
    PhysicsManager& physics = *PhysicsManager::Instance();
    const auto arenaBodies = physics.bodies;
    auto withIdle = arenaBodies;
    const auto idle = IdleBullets(static_cast<std::size_t>(state.range(0)));
    withIdle.insert(withIdle.end(), idle.begin(), idle.end());
    const PhysicsWorldState start(physics);
    const auto timeStepWith = [&](const std::vector<std::shared_ptr<RigidBodyComponent>>& list) {
        physics.bodies = list;
        physics.Step(kStep);
        start.Restore(physics);
        const double seconds = CpuSecondsOf([&] { physics.Step(kStep); });
        start.Restore(physics);
        return seconds;
    };
    double bare = 0.0;
    double padded = 0.0;
    for (auto _ : state) {
        bare += timeStepWith(arenaBodies);
        padded += timeStepWith(withIdle);
    }
    physics.bodies = arenaBodies;
    for (const auto& body : idle) {
        body->owner->ReleaseComponents();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["without_us"] = bare / runs * 1e6;
    state.counters["with_idle_us"] = padded / runs * 1e6;
    state.counters["idle_ns_each"] = (padded - bare) / runs * 1e9 / static_cast<double>(state.range(0));
}
BENCHMARK(BM_IdleSlots)->Arg(8000)->Arg(80000)->Unit(benchmark::kMicrosecond);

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

// The step with the blockers' index kept from the last step, and the same
// step with the index to build again (the list handed over anew, as every
// step did when the blockers were gathered each time), in turn in the same
// iterations.
void BM_ManyBlockersIndexSideBySide(benchmark::State& state) {
    PhysicsManager& physics = *PhysicsManager::Instance();
    auto arenaBodies = physics.bodies;
    const auto& blockers = ManyBlockersBodies();
    physics.bodies = blockers;
    std::vector<std::shared_ptr<RigidBodyComponent>> other = blockers;
    physics.Step(kStep);
    double held = 0.0;
    double rebuilt = 0.0;
    for (auto _ : state) {
        held += CpuSecondsOf([&] { physics.Step(kStep); });
        // Another list of the same bodies: the pass cannot tell it is the same.
        physics.bodies.swap(other);
        rebuilt += CpuSecondsOf([&] { physics.Step(kStep); });
        physics.Step(kStep);
    }
    physics.bodies = std::move(arenaBodies);
    const double runs = static_cast<double>(state.iterations());
    state.counters["held_us"] = held / runs * 1e6;
    state.counters["rebuilt_us"] = rebuilt / runs * 1e6;
    state.counters["times_faster"] = rebuilt / held;
}
BENCHMARK(BM_ManyBlockersIndexSideBySide)->Unit(benchmark::kMicrosecond);

void BM_ManyBlockersPairLoop(benchmark::State& state) {
    StepManyBlockers(state, [] { LiteralStep(*PhysicsManager::Instance(), kStep); });
}
BENCHMARK(BM_ManyBlockersPairLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
