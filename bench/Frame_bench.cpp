// One whole simulated frame without drawing (input dispatch, physics, object
// update, state update) in the shipped arena with four players, and the input
// dispatch alone: one keyboard query a frame against one per watched key.

#include <benchmark/benchmark.h>

#include <SFML/Window/Keyboard.hpp>

#include "ArenaBenchScene.h"
#include "SideBySide.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "support/ArenaPlay.h"

namespace {

// Bullets leave the arena and players get hit; play is started afresh this
// often, outside the timing, so every frame timed has about the bullets asked for.
const int kFramesPerRound = 30;

int ActiveBullets() {
    int active = 0;
    for (const auto& bullet : GameObjectManager::Instance()->bullets) {
        active += bullet->active ? 1 : 0;
    }
    return active;
}

void BM_Frame(benchmark::State& state) {
    ArenaPlay& arena = LoadedArena();
    const int bullets = static_cast<int>(state.range(0));
    arena.Restart(bullets);
    arena.Update();
    int frame = 0;
    double activeSum = 0.0;
    for (auto _ : state) {
        if (++frame % kFramesPerRound == 0) {
            state.PauseTiming();
            arena.Restart(bullets);
            arena.Update();
            state.ResumeTiming();
        }
        arena.Update();
        activeSum += ActiveBullets();
    }
    state.counters["active_bullets"] = activeSum / static_cast<double>(state.iterations());
}

// What dispatch did before: a round trip to the X server for every watched key.
KeyboardState ReadKeyByKey() {
    KeyboardState state;
    for (const sf::Keyboard::Key key : InputManager::Instance()->registeredKeys) {
        state.SetDown(key, sf::Keyboard::isKeyPressed(key));
    }
    return state;
}

void BM_InputDispatchSideBySide(benchmark::State& state) {
    LoadedArena();
    InputManager* input = InputManager::Instance();
    const InputManager::KeyboardQuery oneQuery = input->readKeyboard;
    state.counters["watched_keys"] = static_cast<double>(input->registeredKeys.size());
    CompareSideBySide(
        state,
        [&] {
            input->readKeyboard = oneQuery;
            input->Update();
        },
        [&] {
            input->readKeyboard = ReadKeyByKey;
            input->Update();
        });
    input->readKeyboard = oneQuery;
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InputDispatchSideBySide)->Unit(benchmark::kMicrosecond);
