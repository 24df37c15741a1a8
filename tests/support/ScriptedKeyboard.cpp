/*
 * Swaps the InputManager's keyboard query for one that builds a KeyboardState from the set of held
 * keys, and puts the former query back on destruction. Hold and Release change only the set, so
 * the game sees the difference at its next read. Nested keyboards must be destroyed in reverse
 * order of creation, or an outdated query is put back.
 */
#include "support/ScriptedKeyboard.h"

#include <string>
#include <vector>

#include "core/PlayerNames.h"
#include "core/SettingsManager.h"

namespace {

// One player's keys, in the order of PlayerAction::kAll.
using PlayerKeys = std::vector<sf::Keyboard::Key>;

}  // namespace

ScriptedKeyboard::ScriptedKeyboard() {
    InputManager* input = InputManager::Instance();
    previousQuery = input->readKeyboard;
    input->readKeyboard = [held = held, reads = reads] {
        ++*reads;
        KeyboardState state;
        for (const sf::Keyboard::Key key : *held) {
            state.SetDown(key, true);
        }
        return state;
    };
}

ScriptedKeyboard::~ScriptedKeyboard() {
    InputManager::Instance()->readKeyboard = previousQuery;
}

void ScriptedKeyboard::Hold(sf::Keyboard::Key key) {
    // Holding a key twice is the same as once, so a single Release lets it go.
    held->insert(key);
}

void ScriptedKeyboard::Release(sf::Keyboard::Key key) {
    held->erase(key);
}

void ScriptedKeyboard::Tap(sf::Keyboard::Key key) {
    InputManager* input = InputManager::Instance();
    Hold(key);
    input->Update();
    Release(key);
    input->Update();
}

void BindShippedKeys() {
    using K = sf::Keyboard;
    const PlayerKeys players[kMaxPlayers] = {
        {K::W, K::A, K::S, K::D, K::Q, K::E},
        {K::Up, K::Left, K::Down, K::Right, K::RControl, K::RShift},
        {K::I, K::J, K::K, K::L, K::U, K::O},
        {K::Numpad8, K::Numpad4, K::Numpad5, K::Numpad6, K::Numpad7, K::Numpad9},
    };
    auto& keybinds = SettingsManager::Instance()->keybinds;
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (std::size_t i = 0; i < PlayerAction::kAll.size(); ++i) {
            // at() throws if kAll has more actions than the row has keys, where [] would read past
            // the end.
            keybinds[PlayerSection(player)][PlayerAction::kAll[i]] = players[player].at(i);
        }
    }
}
