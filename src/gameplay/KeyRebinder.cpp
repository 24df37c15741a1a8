/*
 * Holds at most one cell waiting for a key and tests the next press against the cancel key, the
 * nameable keys, the fixed keys and the other bindings, in that order. A refused key leaves the
 * cell selected, so another can be pressed straight away; cancelling or binding ends the wait. A
 * binding goes both to the settings and to the live controllers, so the two agree at once.
 */
#include "gameplay/KeyRebinder.h"

#include "core/FixedKeys.h"
#include "core/KeyNames.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"

namespace {

std::string KeyName(sf::Keyboard::Key key) {
    const auto name = nameByKey.find(key);
    // Press turns away nameless keys before asking for a name, so its messages do not reach the
    // fallback.
    return name != nameByKey.end() ? name->second : "That key";
}

}  // namespace

void KeyRebinder::Select(int player, const std::string& action) {
    selected = Cell{player, action};
}

bool KeyRebinder::Waiting() const {
    return selected.has_value();
}

bool KeyRebinder::IsSelected(int player, const std::string& action) const {
    return selected && selected->player == player && selected->action == action;
}

void KeyRebinder::Cancel() {
    selected.reset();
}

KeyRebinder::Result KeyRebinder::Press(sf::Keyboard::Key key) {
    if (!selected) {
        return {Outcome::NotWaiting, ""};
    }
    // Tested before ReservedUse, which also knows this key and would refuse it while the wait went
    // on.
    if (key == kCloseGameKey.key) {
        Cancel();
        return {Outcome::Cancelled, "Cancelled; the key stays as it was"};
    }
    if (nameByKey.count(key) == 0) {
        return {Outcome::Reserved, std::string(kUnusableKey) + "; press another"};
    }
    if (const auto use = ReservedUse(key)) {
        return {Outcome::Reserved, KeyName(key) + " is kept for " + *use + "; press another"};
    }
    if (const auto other = OtherBinding(*selected, key)) {
        return {Outcome::Taken, KeyName(key) + " is already " + *other + "; press another"};
    }
    // Copied first, because the reset destroys the stored cell while Apply and the message still
    // need it.
    const Cell cell = *selected;
    selected.reset();
    Apply(cell, key);
    return {Outcome::Bound, "Player " + PlayerNumber(cell.player) + " " + cell.action + " is now " + KeyName(key)};
}

std::optional<std::string> KeyRebinder::ReservedUse(sf::Keyboard::Key key) {
    if (key == kSwitchStateKey.key) {
        return "switching between menu and play";
    }
    if (key == kCloseGameKey.key) {
        return "quitting";
    }
    // Read afresh on each call, as the pause key is a setting rather than a constant.
    if (key == SettingsManager::Instance()->pauseKey) {
        return "pausing";
    }
    return std::nullopt;
}

std::optional<std::string> KeyRebinder::OtherBinding(const Cell& cell, sf::Keyboard::Key key) {
    auto& keybinds = SettingsManager::Instance()->keybinds;
    for (int player = 0; player < kMaxPlayers; ++player) {
        const auto bindings = keybinds.find(PlayerSection(player));
        if (bindings == keybinds.end()) {
            continue;
        }
        for (const char* action : PlayerAction::kAll) {
            // The cell's own binding is left out, so pressing the key it already has counts as
            // Bound, not Taken.
            const bool same = player == cell.player && action == cell.action;
            const auto bound = bindings->second.find(action);
            if (!same && bound != bindings->second.end() && bound->second == key) {
                return "player " + PlayerNumber(player) + "'s " + action;
            }
        }
    }
    return std::nullopt;
}

void KeyRebinder::Apply(const Cell& cell, sf::Keyboard::Key key) {
    SettingsManager::Instance()->SetKeybind(PlayerSection(cell.player), cell.action, key);
    // Controllers keep their own copy of their keys, so changing the settings alone would not
    // reach a player already in the level.
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (controller && controller->playerId == cell.player) {
            controller->Rebind(cell.action, key);
        }
    }
}
