#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CpuSkill.h"
#include "core/PlayerDevice.h"
#include "core/PlayerNames.h"
#include "core/SettingsFile.h"

// The user's settings, read once at start-up from ../config/settings.txt.
// The options screen changes them through the Set operations, which keep the
// change in the file's entries, and saves them when it is left.
class SettingsManager {
public:
    // One player's action: player from 0 to 3, action as the settings name it ("up").
    struct Binding {
        int player;
        std::string action;
    };
    // Two actions bound to the same key; `first` comes before `second` in the file's order.
    struct KeyClash {
        Binding first;
        Binding second;
        sf::Keyboard::Key key;
    };

    static constexpr unsigned int kMaxVolume = 100;
    static constexpr unsigned int kMaxFps = 1000;

    static SettingsManager* Instance();

    // Reads the file and sets the members; false (with the reason logged) when
    // the file cannot be read, a binding is missing or names no key, the
    // pause key names no key or clashes with another key, a window side is
    // not a whole number from 1 to 16384, or players is not a whole number of
    // at least 1. More than four players are cut to four, with a warning.
    // Each of these only warns, naming the setting and what is used instead:
    // an unknown key, fps that is not a whole number from 0 to kMaxFps
    // (refused), volume that is not one (refused) or lies outside 0 to 100
    // (clamped), bullets that is not one (refused) or lies outside 1 to
    // kMaxBullets (clamped), a flag that is neither TRUE nor FALSE (FALSE),
    // two actions bound to one key (both keep it), a device that is none
    // (keyboard), a pad given to two players (the later one plays on its
    // keys), and a CPU skill that is none (normal).
    bool Load();
    // Throws std::out_of_range for a player or action that is not bound.
    sf::Keyboard::Key& GetKeybind(const std::string& player, const std::string& action);
    // Every pair of actions bound to the same key, in the file's order.
    std::vector<KeyClash> KeyClashes() const;
    // Writes the changes made in the game, if any. False when they could not
    // be written (the file's Problem() says why); they stay marked modified.
    bool SaveChanges();

    // Each takes effect in the member at once and marks the file modified.
    void SetKeybind(const std::string& player, const std::string& action, sf::Keyboard::Key key);
    // 1 to 4; the level's players are built from it, so it counts from the next start.
    void SetPlayers(unsigned int count);
    void SetScale(bool on);
    // 0 to 100.
    void SetVolume(unsigned int level);
    void SetOutlines(bool on);
    // Player from 0 to 3.
    void SetDevice(int player, PlayerDevice device);
    // The arena's map file, as the menu's chooser lists it.
    void SetMap(const std::string& mapFile);
    // How well player 0 to 3 plays when a CPU steers it.
    void SetCpuSkill(int player, CpuSkill skill);

    std::string path = "../config/settings.txt";
    SettingsFile file;
    unsigned int fps = 60;
    unsigned int width = 720;
    unsigned int height = 480;
    bool fullscreen = false;
    std::unordered_map<std::string, std::unordered_map<std::string, sf::Keyboard::Key>> keybinds;
    unsigned int players = 1;
    // Each player's keys or pad, from "player1.device" on; absent is the keyboard.
    std::array<PlayerDevice, kMaxPlayers> devices{};
    // Each CPU player's skill, from "player1.cpu" on; absent is normal.
    std::array<CpuSkill, kMaxPlayers> cpuSkills{CpuSkill::Normal, CpuSkill::Normal, CpuSkill::Normal,
                                                CpuSkill::Normal};
    // Player 1's pause key; the optional "pause" setting names another.
    sf::Keyboard::Key pauseKey = sf::Keyboard::P;
    // The music's volume, 0 to 100 (the Jukebox clamps it).
    unsigned int volume = 1;
    // Whether the collider outlines are drawn over the picture.
    bool outlines = true;
    // Fit the 1920 x 1080 play area to the window, aspect kept; otherwise the
    // view follows the window's pixels.
    bool scale = false;
    // The deflect key turns bullets back on rivals; off, it does nothing.
    bool deflect = false;
    // Rounds a player must take to win a match; 1 plays single rounds.
    unsigned int roundsToWin = 1;
    static constexpr unsigned int kMaxRoundsToWin = 9;
    // The simulation runs in fixed ticks (see FixedStep), the same on every
    // machine and at every frame rate, and rounds are recorded for replays;
    // off, each frame steps the game by its own length.
    bool fixedStep = false;
    // The bullet pool's size: how many bullets can be in flight at once.
    static constexpr unsigned int kDefaultBullets = 2000;
    static constexpr unsigned int kMaxBullets = 100000;
    unsigned int bullets = kDefaultBullets;
    // Seconds of nobody at the menu before its background shows four CPU
    // players in play; 0 never shows them.
    static constexpr unsigned int kDefaultAttractAfter = 30;
    static constexpr unsigned int kMaxAttractAfter = 3600;
    unsigned int attractAfter = kDefaultAttractAfter;
    // The arena played: a map file in the shipped or the user's maps folder.
    static constexpr const char* kDefaultMap = "topdowntest01.tmx";
    std::string map = kDefaultMap;

private:
    SettingsManager() = default;
    // The entry's value, if the file has the key.
    std::optional<std::string> Entry(const std::string& key) const;
    void WarnOfUnknownKeys() const;
    void ReadFrameRate();
    void ReadVolume();
    // True exactly for the value "TRUE"; an absent key keeps the member.
    void ReadFlag(const std::string& key, bool& member) const;
    bool LoadBindings();
    bool LoadPauseKey();
    void ReadDevices();
    void ReadCpuSkills();
    void WarnOfKeyClashes() const;
    bool ReadWindowSide(const std::string& key, unsigned int& side);
    bool ReadPlayers();
    void ReadRoundsToWin();
    // Absent or refused, the pool keeps its usual size.
    void ReadBullets();
    // Absent or refused, the menu waits its usual time.
    void ReadAttractAfter();
    void ReadMap();
    // The setting as the file gives it, for messages: key = "value".
    std::string Quoted(const std::string& key) const;
};
