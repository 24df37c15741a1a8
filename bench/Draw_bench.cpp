// Game::Draw of one frame of play, batched (the game's way) against one draw
// call per sprite, tile and outline (the reference), with the OpenGL draw
// calls of a frame counted.

#include <benchmark/benchmark.h>

#include "ArenaBenchScene.h"
#include "SideBySide.h"
#include "rendering/RenderManager.h"
#include "support/ArenaPlay.h"
#include "support/GlDrawCount.h"
#include "support/OneCallDrawing.h"

namespace {

// Long enough for the bullets to spread out from where they were fired.
const int kFramesInFlight = 20;

// Arguments: active bullets, and 1 to draw the collider outlines or 0 not to.
Game& ArenaWithBullets(const benchmark::State& state) {
    ArenaPlay& arena = LoadedArena();
    RenderManager::Instance()->drawDebug = state.range(1) != 0;
    arena.Restart(static_cast<int>(state.range(0)));
    for (int frame = 0; frame < kFramesInFlight; ++frame) {
        arena.Update();
    }
    return arena.game();
}

void CountDraws(benchmark::State& state, std::size_t drawsBefore) {
    state.counters["draws"] =
        static_cast<double>(GlDrawCalls() - drawsBefore) / static_cast<double>(state.iterations());
}

void BM_GameDraw(benchmark::State& state) {
    Game& game = ArenaWithBullets(state);
    const std::size_t drawsBefore = GlDrawCalls();
    for (auto _ : state) {
        game.Draw();
    }
    CountDraws(state, drawsBefore);
}

void BM_GameDrawOneCallEach(benchmark::State& state) {
    Game& game = ArenaWithBullets(state);
    const std::size_t drawsBefore = GlDrawCalls();
    for (auto _ : state) {
        DrawFrameOneCallEach(game);
    }
    CountDraws(state, drawsBefore);
}

void BM_GameDrawSideBySide(benchmark::State& state) {
    Game& game = ArenaWithBullets(state);
    CompareSideBySide(state, [&game] { game.Draw(); }, [&game] { DrawFrameOneCallEach(game); });
}

// The world's part alone, without the GUI and the window's swap, whose copy
// of the whole picture costs the same either way.
void BM_WorldDrawSideBySide(benchmark::State& state) {
    Game& game = ArenaWithBullets(state);
    CompareSideBySide(
        state, [&game] { RenderManager::Instance()->Draw(game.window); },
        [&game] { DrawWorldOneCallEach(game.window); });
    game.window.display();
}

}  // namespace

#define DRAW_SCENES ArgsProduct({{0, 500, 2000}, {1, 0}})->ArgNames({"bullets", "outlines"})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_GameDraw)->DRAW_SCENES;
BENCHMARK(BM_GameDrawOneCallEach)->DRAW_SCENES;
BENCHMARK(BM_GameDrawSideBySide)->DRAW_SCENES;
BENCHMARK(BM_WorldDrawSideBySide)->DRAW_SCENES;
