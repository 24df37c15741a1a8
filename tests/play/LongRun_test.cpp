#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "objects/GameObjectManager.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "rendering/RenderManager.h"
#include "states/GameStateManager.h"
#include "support/HeapInUse.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

const int kFramesPerSecond = 60;
const float kFrameSeconds = 1.f / kFramesPerSecond;
// A few seconds of real time; TANDREL_LONG_RUN_SECONDS=3600 plays an hour.
const int kDefaultGameSeconds = 60;
// Memory is compared from here on: by then play has started, every spawner
// has fired and the driver's caches are warm.
const int kWarmUpSeconds = 15;
const std::size_t kPoolSize = 2000;
// What the heap may rightly grow by after the warm-up: a bullet's first launch
// gives its force list room (a few dozen bytes each, once per pooled bullet),
// and the renderer's buffers, the HUD's text and a round's results vary from
// picture to picture and round to round (a few hundred kilobytes up or down,
// whether a minute or four are played).
const long long kHeapSlackBytes = kPoolSize * 32 + 512 * 1024;
const int kFramesPerAction = kFramesPerSecond / 4;
// A picture costs the software renderer many times a frame's other work (every
// tile is its own draw), so four pictures a second are drawn; each still shows
// every active object of the moment.
const int kFramesPerPicture = kFramesPerSecond / 4;

int GameSeconds() {
    const char* configured = std::getenv("TANDREL_LONG_RUN_SECONDS");
    const int seconds = configured ? std::atoi(configured) : kDefaultGameSeconds;
    return seconds > kWarmUpSeconds ? seconds : kWarmUpSeconds + 1;
}

struct RegistrySizes {
    std::size_t objects, players, bullets, updated, drawn, outlined, bodies;

    static RegistrySizes Now() {
        const GameObjectManager* objects = GameObjectManager::Instance();
        const RenderManager* render = RenderManager::Instance();
        return {objects->gameObjects.size(), objects->players.size(),      objects->bullets.size(),
                UpdateManager::Instance()->gameObjects.size(),             render->renderComponents.size(),
                render->debugBodies.size(),         PhysicsManager::Instance()->bodies.size()};
    }
    bool operator==(const RegistrySizes& other) const {
        return objects == other.objects && players == other.players && bullets == other.bullets &&
               updated == other.updated && drawn == other.drawn && outlined == other.outlined &&
               bodies == other.bodies;
    }
};

std::ostream& operator<<(std::ostream& out, const RegistrySizes& sizes) {
    return out << "{objects " << sizes.objects << ", players " << sizes.players << ", bullets " << sizes.bullets
               << ", updated " << sizes.updated << ", drawn " << sizes.drawn << ", outlined " << sizes.outlined
               << ", bodies " << sizes.bodies << "}";
}

// Two players at one keyboard, acting at random four times a second: walking
// in any of the eight directions, stopping, dashing, and Space to leave play
// now and then or to start it again from the menu soon after.
class RandomPlayers {
public:
    explicit RandomPlayers(ScriptedKeyboard& keyboard) : keyboard(keyboard) {}

    void Act(bool inPlay) {
        ReleaseTapped();
        std::uniform_int_distribution<int> roll(0, 99);
        const int chance = roll(random);
        if (chance < (inPlay ? 3 : 50)) {
            Tap(sf::Keyboard::Space);
        } else if (chance < 60) {
            Toggle(RandomKey(kMovementKeys));
        } else if (chance < 75) {
            Tap(RandomKey(kDashKeys));
        } else if (chance < 85) {
            for (sf::Keyboard::Key key : kMovementKeys) {
                keyboard.Release(key);
            }
            held.clear();
        }
    }

    // A tapped key is let go at the next action, so the frames between see it held.
    void ReleaseTapped() {
        for (sf::Keyboard::Key key : tapped) {
            keyboard.Release(key);
        }
        tapped.clear();
    }

private:
    using K = sf::Keyboard;
    const std::vector<K::Key> kMovementKeys = {K::W, K::A, K::S, K::D, K::Up, K::Left, K::Down, K::Right};
    const std::vector<K::Key> kDashKeys = {K::E, K::RShift};

    K::Key RandomKey(const std::vector<K::Key>& keys) {
        return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
    }
    void Tap(K::Key key) {
        keyboard.Hold(key);
        tapped.push_back(key);
    }
    void Toggle(K::Key key) {
        if (held.erase(key)) {
            keyboard.Release(key);
        } else {
            held.insert(key);
            keyboard.Hold(key);
        }
    }

    ScriptedKeyboard& keyboard;
    std::mt19937 random{20261221};
    std::set<K::Key> held;
    std::vector<K::Key> tapped;
};

std::size_t BulletsInFlight() {
    std::size_t flying = 0;
    for (const auto& bullet : GameObjectManager::Instance()->bullets) {
        flying += bullet->active ? 1 : 0;
    }
    return flying;
}

struct RunFigures {
    int playsStarted = 0;
    std::size_t mostBulletsInFlight = 0;
};

class LongRun {
public:
    LongRun() {
        tree.LinkShippedAssets();
        // A small window keeps drawing cheap; the world beyond it is still drawn.
        std::string settings = ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt");
        Replace(settings, "width = 1920", "width = 480");
        Replace(settings, "height = 1080", "height = 270");
        tree.WriteFile("config/settings.txt", settings);
    }

    bool Start() {
        if (!game.Init()) {
            return false;
        }
        // The fixed frame time replaces the frame-rate cap: frames run as fast as they can.
        game.window.setFramerateLimit(0);
        game.window.setVerticalSyncEnabled(false);
        return true;
    }

    void Play(int seconds, RunFigures& figures) {
        const GameStateManager* states = GameStateManager::Instance();
        for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
            const bool inPlay = states->GetCurrentStateName() == "PlayState";
            if (frame % kFramesPerAction == 0) {
                players.Act(inPlay);
            }
            DrainEvents();
            game.Update(kFrameSeconds);
            if (frame % kFramesPerPicture == 0) {
                game.Draw();
            }
            const bool nowInPlay = states->GetCurrentStateName() == "PlayState";
            figures.playsStarted += (nowInPlay && !inPlay) ? 1 : 0;
            figures.mostBulletsInFlight = std::max(figures.mostBulletsInFlight, BulletsInFlight());
        }
    }

    void Shutdown() { game.Shutdown(); }
    std::string Log() const { return tree.ReadLog(); }

private:
    static void Replace(std::string& text, const std::string& line, const std::string& replacement) {
        const auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << "the shipped settings have no line \"" << line << "\"";
        text.replace(at, line.size(), replacement);
    }

    // Nothing reads the window's events here, but they must not pile up.
    void DrainEvents() {
        sf::Event event;
        while (game.window.pollEvent(event)) {
        }
    }

    // First: the game's window connects to the display as soon as it exists.
    const XSession& display = UsePrivateDisplay();
    TempGameTree tree;
    ScriptedKeyboard keyboard;
    RandomPlayers players{keyboard};
    Game game;
};

}  // namespace

TEST(LongRun, AGameLongPlayedKeepsItsMemoryItsObjectsAndItsBulletPoolAndShutsDownLast) {
    LongRun run;
    ASSERT_TRUE(run.Start()) << run.Log();
    const RegistrySizes built = RegistrySizes::Now();
    ASSERT_EQ(built.bullets, kPoolSize);

    RunFigures figures;
    run.Play(kWarmUpSeconds, figures);
    const std::size_t heapAtStart = HeapInUse();
    const std::size_t residentAtStart = ResidentBytes();
    run.Play(GameSeconds() - kWarmUpSeconds, figures);
    const std::size_t heapAtEnd = HeapInUse();
    const std::size_t residentAtEnd = ResidentBytes();
    std::cout << "Played " << GameSeconds() << " s of game time: " << figures.playsStarted
              << " rounds started, at most " << figures.mostBulletsInFlight << " bullets in flight; heap " << heapAtStart << " -> " << heapAtEnd
              << " bytes, resident " << residentAtStart << " -> " << residentAtEnd << " bytes" << std::endl;

    // The run must have played: rounds begun and left again, bullets fired.
    EXPECT_GE(figures.playsStarted, 2);
    EXPECT_GT(figures.mostBulletsInFlight, 0u);
    EXPECT_LE(static_cast<long long>(heapAtEnd) - static_cast<long long>(heapAtStart), kHeapSlackBytes);
    EXPECT_EQ(RegistrySizes::Now(), built);

    run.Shutdown();
    const std::vector<std::string> lines = LinesOf(run.Log());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[Game]Shutdown"), std::string::npos) << lines.back();
}
