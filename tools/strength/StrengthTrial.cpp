#include "StrengthTrial.h"

#include <algorithm>
#include <cstdlib>

#include "assets/AssetManager.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gui/Gui.h"
#include "gui/GuiManager.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "physics/RigidBodyComponent.h"
#include "states/GameStateManager.h"
#include "states/PlayState.h"

namespace {

const float kFrame = 1.f / 60.f;
const int kWalkFrames = 30;
const char* const kPlayState = "PlayState";

// The C library's rand is the turrets'; the walker draws from its own.
std::uint32_t NextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

}  // namespace

std::string StrengthTrial::Steering::Name() const {
    return skill ? NameOf(*skill) : "walker";
}

bool StrengthTrial::Start(const std::string& dataFolder, const std::string& logFolder) {
    game.folders.assets = dataFolder + "/assets/";
    game.folders.settings = dataFolder + "/config/settings.txt";
    game.folders.logs = logFolder + "/";
    if (!game.LoadSettings()) {
        return false;
    }
    game.FetchManagers();
    game.assetManager->UseAssetsFolder(game.folders.assets);
    // The menu the game falls back to between rounds wants a GUI to fill, never shown.
    GuiManager::Instance()->gui = std::make_shared<Gui>();
    // Only the walker's keys are down, never the real keyboard's.
    game.inputManager->readKeyboard = [this] { return keyboard; };
    return game.LoadAssets() && game.EnterState("DeathState");
}

bool StrengthTrial::UseArena(const std::string& mapFile) {
    arena = game.assetManager->mapsPath + mapFile;
    return FreshLevel(0, 1);
}

bool StrengthTrial::FreshLevel(std::uint32_t seed, unsigned int players) {
    game.EnterState("DeathState");
    game.TakeDownLevel();
    std::srand(seed);
    SettingsManager::Instance()->players = players;
    if (!game.BuildLevel(arena) || !game.InitComponents()) {
        return false;
    }
    // The pool outlives the level, and a pooled bullet keeps its last speed.
    for (const auto& bullet : game.gameObjectManager->bullets) {
        bullet->GetComponent<RigidBodyComponent>()->ResetMotion();
    }
    return true;
}

bool StrengthTrial::Play(std::uint32_t seed) {
    // With the fixed step the turrets draw from the play's own seed, which
    // would otherwise be fresh each time.
    game.gameStateManager->playState->nextSeed = seed;
    return game.gameStateManager->SwitchState(kPlayState);
}

void StrengthTrial::Frame() {
    game.Update(kFrame);
}

float StrengthTrial::Survival(const Steering& steering, std::uint32_t seed, float cap) {
    keyboard = KeyboardState();
    SettingsManager& settings = *SettingsManager::Instance();
    settings.roundsToWin = 1;
    settings.devices[0] = steering.skill ? PlayerDevice::Cpu() : PlayerDevice();
    settings.cpuSkills[0] = steering.skill.value_or(CpuSkill::Normal);
    if (!FreshLevel(seed, 1) || !Play(seed)) {
        return 0.f;
    }
    std::uint32_t walk = seed * 2654435761u + 1u;
    int framesLeft = 0;
    const PlayState& play = *game.gameStateManager->playState;
    while (game.gameStateManager->GetCurrentStateName() == kPlayState && play.round.elapsed < cap) {
        if (!steering.skill) {
            WalkRandomly(walk, framesLeft);
        }
        Frame();
    }
    return play.round.entries.empty() ? 0.f : std::min(play.round.entries.front().seconds, cap);
}

// The walker presses keys as a person mashing them would: the keyboard the
// game reads holds one of the nine combinations of the player's direction
// keys, a new one every half second, and the game steers by them as by any keys.
void StrengthTrial::WalkRandomly(std::uint32_t& state, int& framesLeft) {
    if (framesLeft-- > 0) {
        return;
    }
    framesLeft = kWalkFrames;
    const int heading = static_cast<int>(NextRandom(state) % 9);
    const int across = heading % 3 - 1;
    const int down = heading / 3 - 1;
    keyboard = KeyboardState();
    const auto& keys = game.gameObjectManager->players.front()->GetComponent<PlayerController>()->keys;
    const auto hold = [&](const char* action, bool held) {
        const auto bound = keys.find(action);
        if (bound != keys.end()) {
            keyboard.SetDown(bound->second, held);
        }
    };
    hold(PlayerAction::kLeft, across < 0);
    hold(PlayerAction::kRight, across > 0);
    hold(PlayerAction::kUp, down < 0);
    hold(PlayerAction::kDown, down > 0);
}

std::optional<int> StrengthTrial::Duel(CpuSkill first, CpuSkill second, unsigned int roundsToWin,
                                       std::uint32_t seed, float cap) {
    SettingsManager& settings = *SettingsManager::Instance();
    settings.roundsToWin = roundsToWin;
    settings.devices[0] = settings.devices[1] = PlayerDevice::Cpu();
    settings.cpuSkills[0] = first;
    settings.cpuSkills[1] = second;
    if (!FreshLevel(seed, 2) || !Play(seed)) {
        return std::nullopt;
    }
    const PlayState& play = *game.gameStateManager->playState;
    for (float played = 0.f; game.gameStateManager->GetCurrentStateName() == kPlayState && played < cap;
         played += kFrame) {
        Frame();
    }
    if (game.gameStateManager->GetCurrentStateName() == kPlayState) {
        return std::nullopt;
    }
    return play.match.winner;
}
