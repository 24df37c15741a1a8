#include "states/GameStateManager.h"

#include "core/Debug.h"

GameStateManager* GameStateManager::Instance() {
    static GameStateManager instance;
    return &instance;
}

GameStateManager::GameStateManager()
    : playState(std::make_shared<PlayState>()),
      mainMenuState(std::make_shared<MainMenuState>()),
      deathState(std::make_shared<DeathState>()),
      pauseState(std::make_shared<PauseState>()),
      creditsState(std::make_shared<CreditsState>()),
      optionsState(std::make_shared<OptionsState>()) {
    Debug::Log<GameStateManager>("Constructed", LogLevel::Info);
}

std::array<std::pair<const char*, std::shared_ptr<GameState>>, 6> GameStateManager::NamedStates() const {
    return {{{"PlayState", playState},
             {"MainMenuState", mainMenuState},
             {"DeathState", deathState},
             {"PauseState", pauseState},
             {"CreditsState", creditsState},
             {"OptionsState", optionsState}}};
}

void GameStateManager::SwitchState(std::string name) {
    for (const auto& [stateName, state] : NamedStates()) {
        if (name == stateName && state != currentState) {
            currentState = state;
            state->Init();
            return;
        }
    }
}

std::string GameStateManager::GetCurrentStateName() const {
    for (const auto& [stateName, state] : NamedStates()) {
        if (currentState && state == currentState) {
            return stateName;
        }
    }
    return "";
}

bool GameStateManager::PlayPaused() const {
    return currentState == playState && playState->paused;
}

bool GameStateManager::PlayFrozen() const {
    return currentState == playState && playState->Frozen();
}
