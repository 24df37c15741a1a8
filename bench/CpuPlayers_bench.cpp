// What four CPU players cost: the same frame of the shipped arena, with 2000
// bullets in flight, played with the four players' pilots steering and, in
// turn, with the pilots taken out and the players held on the headings the
// pilots last chose, so that both frames move the same bodies. The
// difference is the pilots' seeing and thinking; it must stay under 0.2 ms a frame.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "ArenaBenchScene.h"
#include "SideBySide.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "objects/GameObjectManager.h"
#include "physics/RigidBodyComponent.h"
#include "support/ArenaPlay.h"

namespace {

// Bullets leave the arena; play is started afresh this often, outside the
// timing, so every frame timed has about the bullets asked for.
const int kFramesPerRound = 30;
const CpuSkill kSkills[] = {CpuSkill::Hard, CpuSkill::Normal, CpuSkill::Easy, CpuSkill::Hard};

void BM_FourCpuPlayersSideBySide(benchmark::State& state) {
    const int bullets = static_cast<int>(state.range(0));
    ArenaPlay& arena = LoadedArena();
    // After the arena's start, which reads the settings; its play starts anew before the first frame.
    SettingsManager* settings = SettingsManager::Instance();
    for (std::size_t id = 0; id < settings->devices.size(); ++id) {
        settings->devices[id] = PlayerDevice::Cpu();
        settings->cpuSkills[id] = kSkills[id];
    }
    std::vector<std::shared_ptr<PlayerController>> controllers;
    for (const auto& player : GameObjectManager::Instance()->players) {
        controllers.push_back(player->GetComponent<PlayerController>());
        // Every player stays in play, its pilot in the thick of it, however many bullets hit.
        player->GetComponent<RigidBodyComponent>()->withstands = [](GameObject&) { return true; };
    }
    std::array<std::unique_ptr<CpuPilot>, 4> parked;
    const auto park = [&] {
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            std::swap(parked[i], controllers[i]->pilot);
        }
    };
    // The first frame after a restart has nobody moving yet; it is the same in both ways.
    int frame = 0;
    CompareSideBySide(
        state, [&] { arena.Update(); },
        [&] {
            park();
            arena.Update();
            park();
        },
        [&] {
            if (frame++ % kFramesPerRound == 0) {
                arena.Restart(bullets);
            }
        });
    state.counters["cpu_players_us"] = state.counters["shipped_us"] - state.counters["reference_us"];
    state.counters["pilots"] = static_cast<double>(controllers.size());
    for (std::size_t id = 0; id < settings->devices.size(); ++id) {
        settings->devices[id] = PlayerDevice();
    }
}

}  // namespace

BENCHMARK(BM_FourCpuPlayersSideBySide)->Arg(2000)->Arg(500)->Unit(benchmark::kMicrosecond);
