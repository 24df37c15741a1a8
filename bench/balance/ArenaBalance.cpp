// Balance figures for every shipped arena, played at full speed with no one
// watching: over many rounds, the median time a player survives standing
// still at each start, and walking at random. A round is a whole game round
// (turrets, patterns, hits) with the four players in it; no drawing.
//
// Usage: tandrel_balance [rounds per arena and way, default 50]
// Needs a display for the textures (xvfb-run); prints a Markdown table.

#include <SFML/Window/Keyboard.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "input/InputManager.h"
#include "input/KeyboardState.h"
#include "objects/GameObjectManager.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "assets/AssetManager.h"
#include "support/TestGame.h"
#include "world/World.h"

namespace {

const char* const kArenas[] = {"topdowntest01.tmx", "hall.tmx", "maze.tmx", "ring.tmx", "lanes.tmx"};
constexpr int kPlayers = 4;
const int kDefaultRounds = 50;
// A round no one loses by then counts as survived to the end.
const float kLongestRound = 120.f;
// How long a random walker keeps to one way before it picks another.
const float kWalkLeg = 0.5f;
const unsigned kWalkSeed = 24;
const char* const kMoves[] = {"up", "left", "down", "right"};

enum class Way { StandStill, WalkAtRandom };

// Each player's current way to walk: a direction key across and one along, either maybe none.
struct Walker {
    int across = 0;  // -1 left, 1 right
    int along = 0;   // -1 up, 1 down
};

class BalanceRound {
public:
    BalanceRound(Way way, std::mt19937& random) : way(way), random(random) {}

    // Each player's survival in seconds, in PlayerID order.
    std::array<float, kPlayers> Play(TestGame& game) {
        GameStateManager::Instance()->Enter(Screen::kPlay);
        std::array<float, kPlayers> survived;
        survived.fill(kLongestRound);
        std::array<Walker, kPlayers> walkers{};
        float time = 0.f;
        float nextLeg = 0.f;
        while (time < kLongestRound && AnyoneIn(survived)) {
            if (way == Way::WalkAtRandom && time >= nextLeg) {
                for (Walker& walker : walkers) {
                    walker = {Pick(), Pick()};
                }
                nextLeg += kWalkLeg;
            }
            held = KeysFor(walkers);
            game.Frame();
            time += TestGame::kFrameSeconds;
            for (const auto& player : GameObjectManager::Instance()->players) {
                const int id = player->GetComponent<PlayerController>()->playerId;
                float& mark = survived[static_cast<std::size_t>(id)];
                if (!player->active && mark == kLongestRound) {
                    mark = time;
                }
            }
        }
        return survived;
    }

    KeyboardState held;

private:
    int Pick() { return static_cast<int>(random() % 3) - 1; }

    static bool AnyoneIn(const std::array<float, kPlayers>& survived) {
        return std::any_of(survived.begin(), survived.end(), [](float s) { return s == kLongestRound; });
    }

    KeyboardState KeysFor(const std::array<Walker, kPlayers>& walkers) const {
        KeyboardState keys;
        if (way == Way::StandStill) {
            return keys;
        }
        SettingsManager& settings = *SettingsManager::Instance();
        for (int id = 0; id < kPlayers; ++id) {
            const Walker& walker = walkers[static_cast<std::size_t>(id)];
            const std::string player = "player" + std::to_string(id + 1);
            const auto press = [&](bool on, const char* move) {
                if (on) keys.SetDown(settings.GetKeybind(player, move), true);
            };
            press(walker.along < 0, kMoves[0]);
            press(walker.across < 0, kMoves[1]);
            press(walker.along > 0, kMoves[2]);
            press(walker.across > 0, kMoves[3]);
        }
        return keys;
    }

    Way way;
    std::mt19937& random;
};

float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.f;
}

std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, seconds >= kLongestRound ? ">%.0f s" : "%.1f s", seconds);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    std::mt19937 random(kWalkSeed);
    std::cout << "| arena | still at start 1 | 2 | 3 | 4 | walking at random |\n|---|---|---|---|---|---|\n";
    TestGame::Options options = FourPlayerArena();
    // As the game ships: every round begins from its own seed, the turrets on their facing lines.
    options.settings.push_back({"fixed_step", "TRUE"});
    options.settings.push_back({"deflect", "FALSE"});
    TestGame game(options);
    for (const char* arena : kArenas) {
        // One game, each arena built in the last one's place, as the menu's chooser does.
        game.game.TakeDownLevel();
        if (!game.game.BuildLevel(game.game.assetManager->mapsPath + arena) || !World::Instance()->StartLevel()) {
            std::cerr << arena << " does not build:\n" << game.Log();
            return 1;
        }
        std::array<std::vector<float>, kPlayers> still;
        std::vector<float> walking;
        for (const Way way : {Way::StandStill, Way::WalkAtRandom}) {
            BalanceRound round(way, random);
            const auto held = &round.held;
            InputManager::Instance()->readKeyboard = [held] { return *held; };
            for (int i = 0; i < rounds; ++i) {
                const auto survived = round.Play(game);
                for (std::size_t id = 0; id < survived.size(); ++id) {
                    if (way == Way::StandStill) {
                        still[id].push_back(survived[id]);
                    } else {
                        walking.push_back(survived[id]);
                    }
                }
            }
            InputManager::Instance()->readKeyboard = [] { return KeyboardState(); };
        }
        std::cout << "| " << arena;
        for (const auto& times : still) {
            std::cout << " | " << Seconds(Median(times));
        }
        std::cout << " | " << Seconds(Median(walking)) << " |" << std::endl;
    }
    return 0;
}
