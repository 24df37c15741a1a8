/*
 * Starts the real game without its main loop, so that tests can step the arena one frame at a
 * time. The constructor builds a temporary game tree, opens the window, starts the services and
 * components in order, and finishes with Restart(0). Restart may then be called again with a
 * bullet count, and Update advances the game by one fixed step.
 */
#include "support/ArenaInPlay.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "gameplay/ProjectileController.h"
#include "objects/Component.h"
#include "objects/GameObjectManager.h"
#include "states/GameStateManager.h"

namespace {

const unsigned int kPlayWidth = 1920;
const unsigned int kPlayHeight = 1080;
const float kFrameSeconds = 1.f / 60.f;
// Spread bullets without a pattern the physics could favour: steps by the
// golden ratio over the area and round the circle.
const float kGoldenFraction = 0.618034f;
const float kTwoPi = 6.2831853f;

std::string ShippedSettingsWithAllPlayers() {
    std::ifstream file(std::filesystem::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt");
    std::string settings;
    // A line is replaced when it starts with the key, so "players = 2" becomes "players = 4",
    // while a line with anything before the key is kept. getline drops the line ending, hence the
    // one added back.
    for (std::string line; std::getline(file, line);) {
        // Single rounds: a match's countdown would hold the first frames still.
        settings += (line.rfind("players", 0) == 0         ? "players = 4"
                     : line.rfind("rounds_to_win", 0) == 0 ? "rounds_to_win = 1"
                                                           : line) +
                    "\n";
    }
    return settings;
}

// Wraps a value into 0 up to 1: 1.236068 gives 0.236068.
float Fraction(float value) {
    return value - std::floor(value);
}

}  // namespace

ArenaInPlay::ArenaInPlay() {
    tree.LinkShippedAssets();
    // The settings must be written before Load runs below.
    tree.WriteFile("config/settings.txt", ShippedSettingsWithAllPlayers());
    frameLoop.OpenWindow(kPlayWidth, kPlayHeight);
    // The && chain stops at the first failure, so later steps never run on a failed earlier one;
    // component Init calls are skipped likewise.
    bool started = Debug::Init() && SettingsManager::Instance()->Load() && AssetManager::Instance()->Init(&game);
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        for (const auto& component : object->components) {
            started = started && component->Init();
        }
    }
    if (!started) {
        throw std::runtime_error("the arena did not start:\n" + tree.ReadLog());
    }
    Restart(0);
}

void ArenaInPlay::Restart(int bullets) {
    GameStateManager* states = GameStateManager::Instance();
    states->currentState = states->playState;
    states->playState->Init();
    GameObjectManager* objects = GameObjectManager::Instance();
    for (int i = 0; i < bullets; ++i) {
        const auto bullet = objects->GetNextBullet();
        const float x = Fraction(i * kGoldenFraction) * kPlayWidth;
        const float y = Fraction(i * kGoldenFraction * kGoldenFraction) * kPlayHeight;
        // Depends only on i, so equal counts repeat the same shots. Bullet 1 gets 1.854102,
        // wrapped to 0.854102 of a turn, about 5.37 radians.
        const float angle = Fraction(i * kGoldenFraction * 3.f) * kTwoPi;
        bullet->setPosition(x, y);
        bullet->GetComponent<ProjectileController>()->Fire({std::cos(angle), std::sin(angle)});
        bullet->active = true;
    }
}

void ArenaInPlay::Update() {
    game.Update(kFrameSeconds);
}
