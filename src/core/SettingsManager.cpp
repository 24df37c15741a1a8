#include "core/SettingsManager.h"

#include <algorithm>
#include <sstream>

#include "core/Debug.h"
#include "core/KeyNames.h"

namespace {

const char* const kPlayerNames[] = {"player1", "player2", "player3", "player4"};
const char* const kActionNames[] = {"up", "left", "down", "right", "deflect", "dash"};
// Bindings exist for four players.
const unsigned int kMaxPlayers = 4;
// X servers refuse, or end the process for, windows much beyond this; it is
// also the largest texture size common drivers offer.
const unsigned int kMaxWindowSide = 16384;

unsigned int ParseUnsigned(const std::string& text) {
    std::istringstream stream(text);
    unsigned int value = 0;
    stream >> value;
    return stream.fail() ? 0 : value;
}

// Stream extraction of an unsigned number wraps "-5" to a huge value, so the
// sign is looked at on the text itself.
bool IsNegative(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\v\f\r");
    return first != std::string::npos && text[first] == '-';
}

}  // namespace

SettingsManager* SettingsManager::Instance() {
    static SettingsManager instance;
    return &instance;
}

bool SettingsManager::Load() {
    file.entries.clear();
    file.fileName = path;
    if (!file.Read()) {
        Debug::Log<SettingsManager>("Couldn't load settings file!", LogLevel::Error);
        return false;
    }
    ReadUnsigned("fps", fps);
    ReadUnsigned("width", width);
    ReadUnsigned("height", height);
    ReadFlag("fullscreen", fullscreen);
    ReadFlag("scale", scale);
    ReadFlag("deflect", deflect);
    ReadUnsigned("players", players);
    ReadUnsigned("volume", volume);
    ReadFlag("outlines", outlines);
    ReadUnsigned("rounds_to_win", roundsToWin);
    KeepRoundsToWinInRange();
    if (!LoadBindings() || !LoadPauseKey() || !CheckWindowSize() || !CheckPlayers()) {
        return false;
    }
    Debug::Log<SettingsManager>("Loaded settings file", LogLevel::Info);
    return true;
}

void SettingsManager::KeepRoundsToWinInRange() {
    const unsigned int kept = std::clamp(roundsToWin, 1u, kMaxRoundsToWin);
    if (kept != roundsToWin) {
        Debug::Log<SettingsManager>("rounds_to_win = " + std::to_string(roundsToWin) + " is out of range; using " +
                                        std::to_string(kept) + " (1 to " + std::to_string(kMaxRoundsToWin) + ")",
                                    LogLevel::Warning);
        roundsToWin = kept;
    }
}

sf::Keyboard::Key& SettingsManager::GetKeybind(std::string player, std::string action) {
    return keybinds.at(player).at(action);
}

void SettingsManager::SetKeybind(const std::string& player, const std::string& action, sf::Keyboard::Key key) {
    keybinds[player][action] = key;
    file.Set(player + "." + action, nameByKey.at(key));
}

void SettingsManager::SetPlayers(unsigned int count) {
    players = count;
    file.Set("players", std::to_string(count));
}

void SettingsManager::SetScale(bool on) {
    scale = on;
    file.Set("scale", on ? "TRUE" : "FALSE");
}

void SettingsManager::SetVolume(unsigned int level) {
    volume = level;
    file.Set("volume", std::to_string(level));
}

void SettingsManager::SetOutlines(bool on) {
    outlines = on;
    file.Set("outlines", on ? "TRUE" : "FALSE");
}

void SettingsManager::ReadUnsigned(const std::string& key, unsigned int& member) const {
    const auto entry = file.entries.find(key);
    if (entry != file.entries.end()) {
        member = ParseUnsigned(entry->second);
    }
}

void SettingsManager::ReadFlag(const std::string& key, bool& member) const {
    const auto entry = file.entries.find(key);
    if (entry != file.entries.end()) {
        member = entry->second == "TRUE";
    }
}

bool SettingsManager::LoadBindings() {
    for (const char* player : kPlayerNames) {
        for (const char* action : kActionNames) {
            const std::string setting = std::string(player) + "." + action;
            const auto entry = file.entries.find(setting);
            if (entry == file.entries.end()) {
                Debug::Log<SettingsManager>("Missing key binding " + setting, LogLevel::Error);
                return false;
            }
            const auto key = keyByName.find(entry->second);
            if (key == keyByName.end()) {
                Debug::Log<SettingsManager>("Key binding " + setting + " names no key: \"" + entry->second + "\"",
                                            LogLevel::Error);
                return false;
            }
            keybinds[player][action] = key->second;
        }
    }
    return true;
}

std::string SettingsManager::Quoted(const std::string& key) const {
    const auto entry = file.entries.find(key);
    return key + " = \"" + (entry != file.entries.end() ? entry->second : std::string()) + "\"";
}

bool SettingsManager::IsNegativeEntry(const std::string& key) const {
    const auto entry = file.entries.find(key);
    return entry != file.entries.end() && IsNegative(entry->second);
}

bool SettingsManager::LoadPauseKey() {
    const auto entry = file.entries.find("pause");
    const bool named = entry != file.entries.end();
    sf::Keyboard::Key key = sf::Keyboard::P;
    if (named) {
        const auto found = keyByName.find(entry->second);
        if (found == keyByName.end()) {
            Debug::Log<SettingsManager>("Key binding pause names no key: \"" + entry->second + "\"", LogLevel::Error);
            return false;
        }
        key = found->second;
    }
    const std::string keyName = nameByKey.at(key);
    // Player 1's fixed keys switch state and quit; a pause on either would do both.
    const std::pair<const char*, sf::Keyboard::Key> fixedKeys[] = {{"switch state", sf::Keyboard::Space},
                                                                   {"close game", sf::Keyboard::Escape}};
    for (const auto& [name, fixedKey] : fixedKeys) {
        if (key == fixedKey) {
            Debug::Log<SettingsManager>(
                "Key binding pause clashes with the fixed " + std::string(name) + " key " + keyName, LogLevel::Error);
            return false;
        }
    }
    for (const char* player : kPlayerNames) {
        for (const char* action : kActionNames) {
            if (keybinds.at(player).at(action) != key) {
                continue;
            }
            const std::string binding = std::string(player) + "." + action;
            Debug::Log<SettingsManager>(named ? "Key binding pause clashes with " + binding + " on " + keyName
                                              : "Key binding " + binding + " clashes with the pause key " + keyName,
                                        LogLevel::Error);
            return false;
        }
    }
    pauseKey = key;
    return true;
}

bool SettingsManager::CheckWindowSize() const {
    for (const auto& [key, side] : {std::pair<const char*, unsigned int>{"width", width}, {"height", height}}) {
        if (side == 0 || side > kMaxWindowSide || IsNegativeEntry(key)) {
            Debug::Log<SettingsManager>("The setting " + Quoted(key) + " is refused: the window's " + key +
                                            " must be a whole number of pixels from 1 to " +
                                            std::to_string(kMaxWindowSide),
                                        LogLevel::Error);
            return false;
        }
    }
    return true;
}

bool SettingsManager::CheckPlayers() {
    // Player 1 holds the keys that start play and quit, so a game without
    // players could only be left through the window's close button.
    if (players == 0 || IsNegativeEntry("players")) {
        Debug::Log<SettingsManager>("The setting " + Quoted("players") + " is refused: from 1 to " +
                                        std::to_string(kMaxPlayers) + " players play",
                                    LogLevel::Error);
        return false;
    }
    if (players > kMaxPlayers) {
        Debug::Log<SettingsManager>("The setting " + Quoted("players") + " asks for more players than there are key "
                                    "bindings; at most four play",
                                    LogLevel::Warning);
        players = kMaxPlayers;
    }
    return true;
}
