// Start-up: the loading phases with everything they load and build (the
// assets, the bullet pool and the shipped arena), and the part the pool spends on each
// bullet's collider, built the shipped way beside the way it was first built
// (every setter rebuilding the circle's geometry).
// Start-up fills the process-wide managers, so run each of the first two on
// its own, and the side-by-side one before anything has filled them:
//   tandrel_bench --benchmark_filter=AssetManagerInit
//   tandrel_bench --benchmark_filter=StartUpToFirstFrame
//   tandrel_bench --benchmark_filter=StartUpSideBySide
//   tandrel_bench --benchmark_filter=StartUpPhases

#include <benchmark/benchmark.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameFolders.h"
#include "assets/AssetManager.h"
#include "assets/ImageFile.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"
#include "states/ScreenNames.h"
#include "SideBySide.h"
#include "support/FreshProcess.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"

namespace {

const float kBulletRadius = 8.f;
// The shipped settings' window.
const unsigned int kShippedWidth = 1920;
const unsigned int kShippedHeight = 1080;
const unsigned int kBitsPerPixel = 32;
const int kPoolSize = 2000;

void BM_AssetManagerInit(benchmark::State& state) {
    if (!GameObjectManager::Instance()->gameObjects.empty()) {
        state.SkipWithError("the managers are already filled: run this benchmark on its own");
        return;
    }
    UsePrivateDisplay();
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    Game game;
    if (!game.LoadSettings() || !game.OpenWindow()) {
        state.SkipWithError("no log, settings or window");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = game.LoadAssets() && game.BuildLevel(game.ArenaPath());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!loaded) {
            state.SkipWithError("the arena does not load");
        }
    }
}
BENCHMARK(BM_AssetManagerInit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Game::Init with the shipped settings and arena, then the first frame's
// update and drawing: what the player waits for after starting the game.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    if (!GameObjectManager::Instance()->gameObjects.empty()) {
        state.SkipWithError("the managers are already filled: run this benchmark on its own");
        return;
    }
    UsePrivateDisplay();
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    Game game;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool started = game.Init();
        if (started) {
            game.Update(0.f);
            game.Draw();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!started) {
            state.SkipWithError("the game does not start");
        }
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The game from its start to its first frame shown, in a fresh copy of this
// process: nothing loaded, no graphics driver started. Seconds, as text, or
// nothing when it does not start.
std::string GameToFirstFrame() {
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    const auto start = std::chrono::steady_clock::now();
    // As the game's main does.
    AssetManager::StartBackgroundLoads(GameFolders().assets);
    Game game;
    if (!game.Init()) {
        return "";
    }
    game.Update(0.f);
    game.Draw();
    return std::to_string(SecondsSince(start));
}

// What any SFML program pays for its first frame: a window of the game's
// size and style that opens, clears and shows one frame.
std::string BareWindowToFirstFrame() {
    const auto start = std::chrono::steady_clock::now();
    sf::RenderWindow window(sf::VideoMode(kShippedWidth, kShippedHeight, kBitsPerPixel), "Bare window",
                            sf::Style::Default);
    window.clear(sf::Color::Black);
    window.display();
    return std::to_string(SecondsSince(start));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The game's start-up against a bare SFML window, each in a fresh process,
// in turn: wall time to the first frame, medians over the iterations, and
// the game's as a multiple of the bare window's.
void BM_StartUpSideBySide(benchmark::State& state) {
    if (!GameObjectManager::Instance()->gameObjects.empty()) {
        state.SkipWithError("the managers are already filled: run this benchmark on its own");
        return;
    }
    UsePrivateDisplay();
    std::vector<double> bare;
    std::vector<double> game;
    for (auto _ : state) {
        const auto bareSeconds = RunInFreshProcess(BareWindowToFirstFrame);
        const auto gameSeconds = RunInFreshProcess(GameToFirstFrame);
        if (!bareSeconds || !gameSeconds || gameSeconds->empty()) {
            state.SkipWithError("the game or the bare window did not show a frame");
            return;
        }
        bare.push_back(std::stod(*bareSeconds));
        game.push_back(std::stod(*gameSeconds));
        state.SetIterationTime(game.back());
    }
    state.counters["bare_window_ms"] = Median(bare) * 1e3;
    state.counters["game_ms"] = Median(game) * 1e3;
    state.counters["of_bare_window"] = Median(game) / Median(bare);
}
BENCHMARK(BM_StartUpSideBySide)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Where the game's start-up goes: each phase of Game::Init and the first
// frame, timed apart in a fresh process, medians over the iterations in
// milliseconds. The phases overlap work started earlier (the pictures decode
// from the window's phase on), so a phase's figure is what the main thread
// waits there, not the work begun in it.
struct StartUpPhase {
    const char* name;
    bool (*run)(Game&);
};

const StartUpPhase kStartUpPhases[] = {
    {"settings_ms", [](Game& game) { return game.LoadSettings(); }},
    {"window_ms", [](Game& game) { return game.OpenWindow(); }},
    {"assets_ms", [](Game& game) { return game.LoadAssets(); }},
    {"level_ms", [](Game& game) { return game.BuildChosenLevel(); }},
    {"components_ms", [](Game& game) { return game.InitComponents(); }},
    {"menu_ms", [](Game& game) { return game.EnterState(Screen::kMainMenu); }},
    {"first_frame_ms", [](Game& game) {
         game.Update(0.f);
         game.Draw();
         return true;
     }},
};

// Each phase's seconds, one per line, or nothing when one fails.
std::string PhasesToFirstFrame() {
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    AssetManager::StartBackgroundLoads(GameFolders().assets);
    Game game;
    std::string lines;
    for (const StartUpPhase& phase : kStartUpPhases) {
        const auto start = std::chrono::steady_clock::now();
        if (!phase.run(game)) {
            return "";
        }
        lines += std::to_string(SecondsSince(start)) + "\n";
    }
    return lines;
}

void BM_StartUpPhases(benchmark::State& state) {
    if (!GameObjectManager::Instance()->gameObjects.empty()) {
        state.SkipWithError("the managers are already filled: run this benchmark on its own");
        return;
    }
    UsePrivateDisplay();
    const std::size_t phases = std::size(kStartUpPhases);
    std::vector<std::vector<double>> seconds(phases);
    for (auto _ : state) {
        const auto text = RunInFreshProcess(PhasesToFirstFrame);
        if (!text || text->empty()) {
            state.SkipWithError("the game did not show a frame");
            return;
        }
        std::istringstream lines(*text);
        double total = 0.;
        for (std::size_t i = 0; i < phases && lines >> std::ws; ++i) {
            double value = 0.;
            lines >> value;
            seconds[i].push_back(value);
            total += value;
        }
        state.SetIterationTime(total);
    }
    for (std::size_t i = 0; i < phases; ++i) {
        state.counters[kStartUpPhases[i].name] = Median(seconds[i]) * 1e3;
    }
}
BENCHMARK(BM_StartUpPhases)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// One picture file decoded as the level's build decodes a tileset.
void DecodePicture(const std::string& path) {
    ImageFile file;
    sf::Image image;
    std::string why;
    if (!file.Open(path, why, ImageFile::kMaxSide) || !file.Decode(image)) {
        std::abort();
    }
    benchmark::DoNotOptimize(image.getPixelsPtr());
}

// The shipped arena's tileset as shipped (stored uncompressed) against the
// same pixels saved compressed, as the image encoder saves a PNG: decoding
// each in turn.
void BM_TilesetDecodeSideBySide(benchmark::State& state) {
    TempGameTree tree;
    tree.LinkShippedAssets();
    const std::string shipped = (tree.root() / "assets/Tiles/arena.png").string();
    const std::string compressed = (tree.root() / "arena-compressed.png").string();
    sf::Image pixels;
    if (!pixels.loadFromFile(shipped) || !pixels.saveToFile(compressed)) {
        state.SkipWithError("the shipped tileset cannot be read or written again");
        return;
    }
    CompareSideBySide(state, [&] { DecodePicture(shipped); }, [&] { DecodePicture(compressed); });
}
BENCHMARK(BM_TilesetDecodeSideBySide)->Unit(benchmark::kMillisecond);

// The pool's colliders as the game builds them.
void BM_BulletColliders(benchmark::State& state) {
    const auto owner = std::make_shared<GameObject>("Bullet", ObjectTag::Level | ObjectTag::Bullet, sf::Vector2f(-200.f, -200.f));
    const auto body = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
    for (auto _ : state) {
        for (int i = 0; i < kPoolSize; ++i) {
            benchmark::DoNotOptimize(std::make_shared<CircleCollisionComponent>(false, owner, body, kBulletRadius));
        }
    }
}
BENCHMARK(BM_BulletColliders)->Unit(benchmark::kMillisecond);

// The same outlines built setter by setter, each one rebuilding the geometry.
void BM_BulletCollidersSetterBySetter(benchmark::State& state) {
    const sf::Vector2f position(-200.f, -200.f);
    for (auto _ : state) {
        for (int i = 0; i < kPoolSize; ++i) {
            auto shape = std::make_shared<sf::CircleShape>(0.f, 30);
            shape->setPosition(position);
            shape->setOrigin(0.f, 0.f);
            shape->setRadius(kBulletRadius);
            shape->setPointCount(40);
            shape->setFillColor(sf::Color::Transparent);
            shape->setOutlineThickness(1.f);
            shape->setOutlineColor(sf::Color::Yellow);
            benchmark::DoNotOptimize(shape);
        }
    }
}
BENCHMARK(BM_BulletCollidersSetterBySetter)->Unit(benchmark::kMillisecond);

}  // namespace
