/*
 * Holds one object per screen for the whole run and decides which is current. SwitchState is the
 * usual way between screens and goes back when the new one cannot start; Enter is the blunter way,
 * which also restarts the current screen. Keys arrive through the action AnswerFixedKeys
 * registers, pads through NoticePads, and both act by the current state. The queries compare that
 * state with the stored objects, so they answer sensibly before the first screen is entered too.
 */
#include "states/GameStateManager.h"

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/FixedKeys.h"
#include "core/SettingsManager.h"
#include "gameplay/PadSeats.h"
#include "gameplay/PlayerController.h"
#include "gui/GuiManager.h"
#include "gui/Notice.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "states/ScreenNames.h"
#include "states/SettingsEffects.h"

// The states are constructed inside the first call, so their constructors must not call Instance:
// that would enter the static's initialisation again.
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
      optionsState(std::make_shared<OptionsState>()),
      keyTestState(std::make_shared<KeyTestState>()) {
    // Both hooks capture this, which is fine for the one static instance but would dangle with a
    // shorter-lived manager.
    PlayerController::playRuns = [this] { return PlayRuns(); };
    playState->toMenu = [this] { SwitchState(Screen::kMainMenu); };
    Debug::Log<GameStateManager>("Constructed", LogLevel::Info);
}

// The one table that ties names to states; a new screen needs a row here and the array's size
// raised.
std::array<std::pair<const char*, std::shared_ptr<GameState>>, 7> GameStateManager::NamedStates() const {
    return {{{Screen::kPlay, playState},
             {Screen::kMainMenu, mainMenuState},
             {Screen::kDeath, deathState},
             {Screen::kPause, pauseState},
             {Screen::kCredits, creditsState},
             {Screen::kOptions, optionsState},
             {Screen::kKeyTest, keyTestState}}};
}

std::shared_ptr<GameState> GameStateManager::Named(const std::string& name) const {
    for (const auto& [stateName, state] : NamedStates()) {
        if (name == stateName) {
            return state;
        }
    }
    return nullptr;
}

// False means just that the new state's Init failed. An unknown name and the current screen's own
// name change nothing and give true.
bool GameStateManager::SwitchState(const std::string& name) {
    const auto state = Named(name);
    if (!state || state == currentState) {
        return true;
    }
    const auto previous = currentState;
    // Taken before currentState changes, since the name is looked up from it.
    const std::string previousName = GetCurrentStateName();
    if (previous) {
        previous->Exit();
    }
    // Set after the old state's Exit and before the new Init, so code that asks for the current
    // screen during either gets the one that is running.
    currentState = state;
    FitViewToWindow();
    if (state->Init()) {
        return true;
    }
    Debug::Log<GameStateManager>("Couldn't enter " + name + "; back to " + previousName, LogLevel::Error);
    // The failed state's Exit is not called. The previous one has already had its Exit, so it is
    // started anew by Init; if there was none, no state is current.
    currentState = previous;
    FitViewToWindow();
    // Its screen was taken down by the state that failed.
    if (previous) {
        previous->Init();
    }
    return false;
}

// Unlike SwitchState it runs Exit and Init even when the state is already current, and it does not
// go back: after a failed Init the new state stays current.
bool GameStateManager::Enter(const std::string& name) {
    const auto state = Named(name);
    if (!state) {
        return false;
    }
    if (currentState) {
        currentState->Exit();
    }
    currentState = state;
    FitViewToWindow();
    return state->Init();
}

std::string GameStateManager::GetCurrentStateName() const {
    for (const auto& [stateName, state] : NamedStates()) {
        if (currentState && state == currentState) {
            return stateName;
        }
    }
    return "";
}

bool GameStateManager::ArenaShown() const {
    return currentState && (currentState == playState || (arenaBehindMenu && currentState == mainMenuState));
}

bool GameStateManager::PlayRuns() const {
    // Play can be current and still stand still, so both its halted and its frozen state count
    // against it.
    return currentState == playState && !playState->Halted() && !playState->Frozen();
}

void GameStateManager::AnswerFixedKeys() {
    // Registering twice would answer one press twice: Space on the menu would go to play and
    // straight back.
    if (answeringFixedKeys) {
        return;
    }
    InputManager::Instance()->RegisterLastingAction(KeyEvent::Pressed,
                                                    [this](sf::Keyboard::Key key) { OnFixedKeyPressed(key); });
    answeringFixedKeys = true;
}

// Escape quits from the menu and from play. On the options screen it is the
// screen's (it cancels a new key or goes back), and the credits and the key
// test go back as the options do.
void GameStateManager::OnFixedKeyPressed(sf::Keyboard::Key key) {
    // Read once, before any switch, so one press makes at most one change of screen.
    const std::string state = GetCurrentStateName();
    if (key == kCloseGameKey.key) {
        if (state == Screen::kCredits) {
            SwitchState(Screen::kMainMenu);
        } else if (state == Screen::kKeyTest) {
            SwitchState(Screen::kOptions);
        } else if (state != Screen::kOptions) {
            // Also reached from the death and pause screens, and when no state is current.
            Quit();
        }
    } else if (key == kSwitchStateKey.key) {
        if (state == Screen::kMainMenu) {
            SwitchState(Screen::kPlay);
        } else if (state == Screen::kPlay) {
            SwitchState(Screen::kMainMenu);
        }
    } else if (key == SettingsManager::Instance()->pauseKey && state == Screen::kPlay) {
        playState->TogglePause();
    }
}

void GameStateManager::NoticePads() {
    SettingsManager* settings = SettingsManager::Instance();
    for (const GamePads::Change& change : GamePads::Instance()->Changes()) {
        if (!change.connected) {
            // Pads that went away need no seat.
            continue;
        }
        const auto player = SeatNewPad(settings->devices, settings->players, change.pad);
        // The pad got no seat, so there is nothing to tell the player.
        if (!player) {
            continue;
        }
        const std::string text = SeatedNotice(change.pad, *player);
        Debug::Log<GameStateManager>(text, LogLevel::Info);
        // Without a GUI the notice is left out, but the log line above is already written.
        if (const auto& gui = GuiManager::Instance()->gui) {
            gui->setNotice(std::make_shared<Notice>(text, AssetManager::Instance()->font));
        }
    }
    // Pads drive either play or the menu widgets, so a button does not act on both. Play keeps
    // them while halted as well, because it is still the current state.
    if (currentState == playState) {
        playState->WatchPads();
        playState->ReadPadButtons();
    } else if (const auto& gui = GuiManager::Instance()->gui) {
        padNavigator.Update(*gui);
    }
}

bool GameStateManager::PlayPaused() const {
    return currentState == playState && playState->Halted();
}

bool GameStateManager::PlayFrozen() const {
    return currentState == playState && playState->Frozen();
}

void GameStateManager::Quit() {
    // Closes the window and returns, so the code after a call still runs.
    GuiManager::Instance()->window->close();
}
