#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "states/CreditsState.h"
#include "states/DeathState.h"
#include "states/GameState.h"
#include "states/KeyTestState.h"
#include "states/MainMenuState.h"
#include "states/OptionsState.h"
#include "states/PadNavigator.h"
#include "states/PauseState.h"
#include "states/PlayState.h"

// Holds one instance of every state for the whole run and switches between
// them by class name. It also answers the fixed keys, which player 1's
// controller has watched: Space switches between menu and play, Escape quits
// (or goes back a screen), and the pause key pauses play.
class GameStateManager {
public:
    static GameStateManager* Instance();

    // Enters the named state at once; an unknown name, or the current state,
    // changes nothing. A state that cannot start is logged and the one before
    // it is entered again; false then.
    bool SwitchState(const std::string& name);
    // Makes the named state current and starts it, even when it is current
    // already: how start-up, and a test, put the game in a state. False for an
    // unknown name or a state that cannot start.
    bool Enter(const std::string& name);
    // Empty until start-up sets the current state.
    std::string GetCurrentStateName() const;
    // True while play is current and paused: the frame loop then only
    // dispatches input and draws.
    bool PlayPaused() const;
    // True while play is current and a match holds its players and turrets
    // still (its countdown, or between rounds).
    bool PlayFrozen() const;
    // True while play is current, or the menu shows the arena behind it: the
    // arena, not a screen laid out on the field.
    bool ArenaShown() const;
    // True while play is current and neither halted nor frozen: the players then move.
    bool PlayRuns() const;
    // From now on, whatever level is built, the fixed keys' presses are
    // answered, before any player's action bound to the same key; once a run.
    void AnswerFixedKeys();
    // Set while the menu's demo shows the arena behind the menu.
    bool arenaBehindMenu = false;
    // After the pads are read each frame: a pad just plugged in goes to the
    // first player on keys, with a notice, and play waits while a player in
    // it has lost their pad. On the other screens the pads move the focus
    // and press.
    void NoticePads();
    // Ends the game: the window closes, and the frame loop with it.
    void Quit();

    std::shared_ptr<GameState> currentState;
    std::shared_ptr<PlayState> playState;
    std::shared_ptr<MainMenuState> mainMenuState;
    std::shared_ptr<DeathState> deathState;
    std::shared_ptr<PauseState> pauseState;
    std::shared_ptr<CreditsState> creditsState;
    std::shared_ptr<OptionsState> optionsState;
    std::shared_ptr<KeyTestState> keyTestState;

private:
    GameStateManager();
    std::array<std::pair<const char*, std::shared_ptr<GameState>>, 7> NamedStates() const;
    std::shared_ptr<GameState> Named(const std::string& name) const;
    void OnFixedKeyPressed(sf::Keyboard::Key key);

    PadNavigator padNavigator;
    bool answeringFixedKeys = false;
};
