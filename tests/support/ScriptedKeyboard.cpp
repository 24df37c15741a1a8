#include "support/ScriptedKeyboard.h"

#include <string>
#include <vector>

#include "core/SettingsManager.h"

namespace {

struct PlayerKeys {
    const char* section;
    std::vector<sf::Keyboard::Key> keys;  // up, left, down, right, deflect, dash
};

const char* const kActions[] = {"up", "left", "down", "right", "deflect", "dash"};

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
    const std::vector<PlayerKeys> players = {
        {"player1", {K::W, K::A, K::S, K::D, K::Q, K::E}},
        {"player2", {K::Up, K::Left, K::Down, K::Right, K::RControl, K::RShift}},
        {"player3", {K::I, K::J, K::K, K::L, K::U, K::O}},
        {"player4", {K::Numpad8, K::Numpad4, K::Numpad5, K::Numpad6, K::Numpad7, K::Numpad9}},
    };
    auto& keybinds = SettingsManager::Instance()->keybinds;
    for (const PlayerKeys& player : players) {
        for (std::size_t i = 0; i < player.keys.size(); ++i) {
            keybinds[player.section][kActions[i]] = player.keys[i];
        }
    }
}
