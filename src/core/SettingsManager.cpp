/*
 * Turns the entries of a text file into typed settings, and puts changes made in play back into
 * the same entries. Load reads the file, then runs a reader for each setting: some keep a usable
 * value and warn, while the bindings, the pause key, the window's sides and the player count can
 * make the whole load fail. The Set operations change a member and its entry together, and
 * SaveChanges writes the entries out later. The bindings must be loaded before the pause key and
 * the clash warnings, which look keys up in them.
 */
#include "core/SettingsManager.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "core/Debug.h"
#include "core/FixedKeys.h"
#include "core/KeyNames.h"
#include "core/PlayerNames.h"

namespace {

// The keys read besides the bindings; any other is a slip of the pen.
const char* const kOtherKeys[] = {"fps",     "width",    "height", "fullscreen",   "scale", "players",
                                  "volume",  "outlines", "pause",  "rounds_to_win", "deflect",
                                  "bullets",  "fixed_step", "attract_after", "map"};
// "player1.device" and so on name each player's device.
const char* const kDeviceAction = "device";
// "player1.cpu" and so on: how well each CPU player plays.
const char* const kCpuSkillAction = "cpu";
// X servers refuse, or end the process for, windows much beyond this; it is
// also the largest texture size common drivers offer.
const unsigned int kMaxWindowSide = 16384;
// Past every range a setting has, and far from overflowing while digits add up.
const long long kSaturated = 1000000000000000LL;

// A whole number as a setting writes it: an optional sign, then digits, then
// nothing but blanks. Digits past any range saturate, so a range check
// refuses them instead of a wrapped value passing.
std::optional<long long> WholeNumber(const std::string& text) {
    // For empty or all-blank text find_last_not_of gives npos, and adding 1 wraps it to 0. The
    // test end > 0 then stops a blank text from counting as signed, and at == end refuses it.
    const std::size_t end = text.find_last_not_of(" \t\n\v\f\r") + 1;
    const bool signed_ = end > 0 && (text[0] == '-' || text[0] == '+');
    std::size_t at = signed_ ? 1 : 0;
    // A lone sign is refused here too: "-" gives at = 1 and end = 1.
    if (at == end) {
        return std::nullopt;
    }
    long long magnitude = 0;
    for (; at < end; ++at) {
        // A leading blank or a decimal point ends up here, so " 5" and "2.5" are refused, while "5
        // " passes because end stops before its blank.
        if (text[at] < '0' || text[at] > '9') {
            return std::nullopt;
        }
        // The cap is applied after every digit, so the sum inside min is at most 10 * 10^15 + 9,
        // which fits a long long. Thirty nines come out as 10^15, above every limit the readers
        // check against.
        magnitude = std::min(kSaturated, magnitude * 10 + (text[at] - '0'));
    }
    return text[0] == '-' ? -magnitude : magnitude;
}

// Only the two ends are stripped; blanks inside stay, so a file name may contain spaces.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    // A character that is not blank exists by now, so the search from the back finds one too. "  a
    // b " has first = 2 and last = 4, which gives a length of 3.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The readers and the Set operations both build their keys here, so a value is written under the
// same key it is read from. The player counts from 0.
std::string SettingName(int player, const std::string& action) {
    return PlayerSection(player) + "." + action;
}

}  // namespace

// Built on the first call and shared by every caller after it. The constructor reads nothing, so
// the members hold their defaults until Load runs.
SettingsManager* SettingsManager::Instance() {
    static SettingsManager instance;
    return &instance;
}

bool SettingsManager::Load() {
    // Entries of an earlier load must go first, or a key since removed from the file could still
    // be found.
    file.entries.clear();
    file.fileName = path;
    if (!file.Read()) {
        Debug::Log<SettingsManager>("Couldn't load settings file!", LogLevel::Error);
        return false;
    }
    // Reached only once the file has been read; a count of 0 logs nothing.
    if (const int removed = file.RemoveStrayTemporaries()) {
        Debug::Log<SettingsManager>("Removed " + std::to_string(removed) +
                                        " temporary files that interrupted saves left beside the settings",
                                    LogLevel::Info);
    }
    // Needs only the entries, so it comes before the readers that can end the load; a misspelt key
    // is reported even when the load then fails over the missing one.
    WarnOfUnknownKeys();
    ReadFrameRate();
    ReadFlag("fullscreen", fullscreen);
    ReadFlag("scale", scale);
    ReadFlag("deflect", deflect);
    ReadVolume();
    ReadFlag("outlines", outlines);
    ReadFlag("fixed_step", fixedStep);
    ReadRoundsToWin();
    ReadBullets();
    ReadAttractAfter();
    ReadDevices();
    ReadMap();
    ReadCpuSkills();
    // The || chain stops at the first failure, so one error is logged and the later settings keep
    // their values. Whatever was read before it stays set even though Load returns false.
    // LoadPauseKey has to follow LoadBindings, because it looks up every binding with at(), which
    // throws for one that is absent.
    if (!LoadBindings() || !LoadPauseKey() || !ReadWindowSide("width", width) || !ReadWindowSide("height", height) ||
        !ReadPlayers()) {
        return false;
    }
    WarnOfKeyClashes();
    Debug::Log<SettingsManager>("Loaded settings file", LogLevel::Info);
    return true;
}

// Whether the map exists and plays is for the chooser to find out, when it
// lists the maps; here it is only a file name.
void SettingsManager::ReadMap() {
    // Set before the entry is looked at, so a reload without a usable "map" returns to the default
    // instead of keeping the last arena, and the message below can print what is played.
    map = kDefaultMap;
    const auto text = Entry("map");
    if (!text) {
        return;
    }
    const std::string trimmed = Trimmed(*text);
    // The blanks are cut first, so a value of nothing but blanks counts as empty. A slash would
    // make the value a path instead of a bare file name.
    if (trimmed.empty() || trimmed.find('/') != std::string::npos) {
        Debug::Log<SettingsManager>("The setting " + Quoted("map") + " is refused: it names a map file in a maps "
                                    "folder, such as " + kDefaultMap + "; " + map + " is played",
                                    LogLevel::Warning);
        return;
    }
    map = trimmed;
}

// Absent or not a number, the setting leaves the member as it was, without returning to a default
// as ReadBullets does. A number out of range is moved to the nearest end with a warning: "0" gives
// 1 and "12" gives 9.
void SettingsManager::ReadRoundsToWin() {
    const auto text = Entry("rounds_to_win");
    if (!text) {
        return;
    }
    const auto number = WholeNumber(*text);
    if (!number) {
        Debug::Log<SettingsManager>("The setting " + Quoted("rounds_to_win") + " is refused: a match is won by a "
                                    "whole number of rounds from 1 to " + std::to_string(kMaxRoundsToWin) + "; " +
                                        std::to_string(roundsToWin) + " is used",
                                    LogLevel::Warning);
        return;
    }
    const long long rounds = std::clamp<long long>(*number, 1, kMaxRoundsToWin);
    if (rounds != *number) {
        Debug::Log<SettingsManager>("The setting " + Quoted("rounds_to_win") + " is out of range: a match is won by "
                                    "1 to " + std::to_string(kMaxRoundsToWin) + " rounds; " + std::to_string(rounds) +
                                        " is used",
                                    LogLevel::Warning);
    }
    roundsToWin = static_cast<unsigned int>(rounds);
}

void SettingsManager::ReadBullets() {
    // The default comes first, so each early return below leaves a usable pool size, also on a
    // reload.
    bullets = kDefaultBullets;
    const auto text = Entry("bullets");
    if (!text) {
        return;
    }
    const auto number = WholeNumber(*text);
    if (!number) {
        Debug::Log<SettingsManager>("The setting " + Quoted("bullets") + " is refused: the bullet pool holds a whole "
                                    "number of bullets from 1 to " + std::to_string(kMaxBullets) + "; " +
                                        std::to_string(bullets) + " is used",
                                    LogLevel::Warning);
        return;
    }
    // With limits of 1 and 100000, "0" gives 1 and "200000" gives 100000. The clamped value is
    // compared with the number read to decide whether to warn, and it then fits an unsigned int.
    const long long count = std::clamp<long long>(*number, 1, kMaxBullets);
    if (count != *number) {
        Debug::Log<SettingsManager>("The setting " + Quoted("bullets") + " is out of range: the bullet pool holds 1 "
                                    "to " + std::to_string(kMaxBullets) + " bullets; " + std::to_string(count) +
                                        " is used",
                                    LogLevel::Warning);
    }
    bullets = static_cast<unsigned int>(count);
}

void SettingsManager::ReadAttractAfter() {
    attractAfter = kDefaultAttractAfter;
    const auto text = Entry("attract_after");
    if (!text) {
        return;
    }
    const auto number = WholeNumber(*text);
    // Refused instead of clamped, since 0 has a meaning of its own: clamping "-5" to 0 would turn
    // the demo off, while refusing it keeps the 30 seconds set above.
    if (!number || *number < 0 || *number > kMaxAttractAfter) {
        Debug::Log<SettingsManager>("The setting " + Quoted("attract_after") + " is refused: the menu waits a whole "
                                    "number of seconds from 0 (never) to " + std::to_string(kMaxAttractAfter) +
                                        " before its demo; " + std::to_string(attractAfter) + " is used",
                                    LogLevel::Warning);
        return;
    }
    attractAfter = static_cast<unsigned int>(*number);
}

// The reference points into keybinds, so assigning through it changes the binding without changing
// the file's entry. Use SetKeybind for a change that is to be saved.
sf::Keyboard::Key& SettingsManager::GetKeybind(const std::string& player, const std::string& action) {
    return keybinds.at(player).at(action);
}

void SettingsManager::SetKeybind(const std::string& player, const std::string& action, sf::Keyboard::Key key) {
    // The [] operators add a player or action that is not there yet, where GetKeybind would throw.
    // The key must have a name in nameByKey, since the file stores names.
    keybinds[player][action] = key;
    file.Set(player + "." + action, nameByKey.at(key));
}

void SettingsManager::SetPlayers(unsigned int count) {
    players = count;
    file.Set("players", std::to_string(count));
}

void SettingsManager::SetScale(bool on) {
    scale = on;
    // The entry has to be exactly one of these two words, because ReadFlag compares the whole
    // text, capitals included.
    file.Set("scale", on ? "TRUE" : "FALSE");
}

// The level is stored as given; the clamping to 0 to 100 happens in ReadVolume, so the caller must
// pass a level in that range.
void SettingsManager::SetVolume(unsigned int level) {
    volume = level;
    file.Set("volume", std::to_string(level));
}

void SettingsManager::SetOutlines(bool on) {
    outlines = on;
    file.Set("outlines", on ? "TRUE" : "FALSE");
}

void SettingsManager::SetMap(const std::string& mapFile) {
    map = mapFile;
    file.Set("map", mapFile);
}

void SettingsManager::SetCpuSkill(int player, CpuSkill skill) {
    // at() throws std::out_of_range for a player outside the array before the entry is touched. A
    // negative player is caught as well, as the cast turns it into a huge index.
    cpuSkills.at(static_cast<std::size_t>(player)) = skill;
    file.Set(SettingName(player, kCpuSkillAction), NameOf(skill));
}

void SettingsManager::SetDevice(int player, PlayerDevice device) {
    devices.at(static_cast<std::size_t>(player)) = device;
    file.Set(SettingName(player, kDeviceAction), device.Name());
}

bool SettingsManager::SaveChanges() {
    // With nothing changed the file is not written at all, and that counts as success.
    if (!file.modified) {
        return true;
    }
    if (!file.Save()) {
        // The modified mark is still set here, so the next call tries the same changes again.
        return false;
    }
    file.modified = false;
    return true;
}

std::optional<std::string> SettingsManager::Entry(const std::string& key) const {
    // Looked up with find, so asking for an absent key does not add an empty entry. Callers can
    // thus tell an absent setting from one with an empty value.
    const auto entry = file.entries.find(key);
    if (entry == file.entries.end()) {
        return std::nullopt;
    }
    return entry->second;
}

void SettingsManager::WarnOfUnknownKeys() const {
    std::set<std::string> known(std::begin(kOtherKeys), std::end(kOtherKeys));
    // The keys of all players are known, however many play, so the bindings of an idle player
    // raise no warning.
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (const char* action : PlayerAction::kAll) {
            known.insert(SettingName(player, action));
        }
        known.insert(SettingName(player, kDeviceAction));
        known.insert(SettingName(player, kCpuSkillAction));
    }
    // Keyed by line number so that the warnings come out in the file's order, whatever order the
    // entries are walked in.
    std::map<int, std::string> unknown;
    for (const auto& [key, value] : file.entries) {
        if (!known.count(key)) {
            unknown[file.LineOf(key)] = key;
        }
    }
    for (const auto& [line, key] : unknown) {
        Debug::Log<SettingsManager>("Unknown setting \"" + key + "\" on line " + std::to_string(line) +
                                        " is ignored",
                                    LogLevel::Warning);
    }
}

void SettingsManager::ReadFrameRate() {
    const auto text = Entry("fps");
    if (!text) {
        return;
    }
    const auto number = WholeNumber(*text);
    // A limit of 0 means none, so a negative number is refused, not raised to 0. On refusal the
    // member keeps its value: "1001" leaves 60 on a first load.
    if (!number || *number < 0 || *number > kMaxFps) {
        Debug::Log<SettingsManager>("The setting " + Quoted("fps") + " is refused: the frame-rate limit is a whole "
                                    "number from 0 (none) to " + std::to_string(kMaxFps) + "; " +
                                        std::to_string(fps) + " is used",
                                    LogLevel::Warning);
        return;
    }
    fps = static_cast<unsigned int>(*number);
}

void SettingsManager::ReadVolume() {
    const auto text = Entry("volume");
    if (!text) {
        return;
    }
    const auto number = WholeNumber(*text);
    if (!number) {
        Debug::Log<SettingsManager>("The setting " + Quoted("volume") + " is refused: the music's volume is a whole "
                                    "number from 0 to " + std::to_string(kMaxVolume) + "; " +
                                        std::to_string(volume) + " is used",
                                    LogLevel::Warning);
        return;
    }
    // A volume has a sensible nearest value, so it is clamped: "150" plays at 100 and "-5" at 0,
    // each with a warning. Text that is no number has none, and was turned away above.
    const long long level = std::clamp<long long>(*number, 0, kMaxVolume);
    if (level != *number) {
        Debug::Log<SettingsManager>("The setting " + Quoted("volume") + " is out of range: the music's volume goes "
                                    "from 0 to " + std::to_string(kMaxVolume) + "; " + std::to_string(level) +
                                        " is used",
                                    LogLevel::Warning);
    }
    volume = static_cast<unsigned int>(level);
}

void SettingsManager::ReadFlag(const std::string& key, bool& member) const {
    const auto text = Entry(key);
    if (!text) {
        return;
    }
    // Any present value sets the member, so "true" in small letters switches a flag off, even one
    // that is on by default such as outlines. The warning below tells the user.
    member = *text == "TRUE";
    if (*text != "TRUE" && *text != "FALSE") {
        Debug::Log<SettingsManager>("The setting " + Quoted(key) + " is neither TRUE nor FALSE; FALSE is used",
                                    LogLevel::Warning);
    }
}

void SettingsManager::ReadCpuSkills() {
    for (int player = 0; player < kMaxPlayers; ++player) {
        CpuSkill& skill = cpuSkills[static_cast<std::size_t>(player)];
        // Every player starts from normal, so an absent or unknown name gives normal on a reload
        // too, not the skill held before.
        skill = CpuSkill::Normal;
        const std::string key = SettingName(player, kCpuSkillAction);
        const auto text = Entry(key);
        if (!text) {
            continue;
        }
        const auto named = CpuSkillNamed(*text);
        if (!named) {
            Debug::Log<SettingsManager>("The setting " + Quoted(key) +
                                            " names no skill (easy, normal or hard); normal is used",
                                        LogLevel::Warning);
            continue;
        }
        skill = *named;
    }
}

void SettingsManager::ReadDevices() {
    for (int player = 0; player < kMaxPlayers; ++player) {
        PlayerDevice& device = devices[static_cast<std::size_t>(player)];
        // Reset before the lookup, so that each continue below leaves this player on the keyboard.
        device = PlayerDevice();
        const std::string key = SettingName(player, kDeviceAction);
        const auto text = Entry(key);
        if (!text) {
            continue;
        }
        const auto named = PlayerDevice::FromName(*text);
        if (!named) {
            Debug::Log<SettingsManager>("The setting " + Quoted(key) + " names no device: keyboard, cpu or pad1 to pad" +
                                            std::to_string(PlayerDevice::kMaxPads) + "; keyboard is used",
                                        LogLevel::Warning);
            continue;
        }
        // Only the players before this one are searched; their devices are already settled, while
        // the later slots may still hold values from an earlier load.
        const auto earlier = std::find(devices.begin(), devices.begin() + player, *named);
        // The test of PadIndex limits the rule to pads, so several players may share the keyboard
        // or be CPU players. If players 0 and 1 both name pad1, player 0 keeps it and player 1
        // stays on the keyboard.
        if (named->PadIndex() && earlier != devices.begin() + player) {
            Debug::Log<SettingsManager>("The setting " + Quoted(key) + " gives " + named->Name() + " to a second "
                                        "player; it stays " + PlayerSection(static_cast<int>(earlier - devices.begin())) +
                                            "'s and keyboard is used",
                                        LogLevel::Warning);
            continue;
        }
        device = *named;
    }
}

bool SettingsManager::LoadBindings() {
    // Every action of all the players must be bound, even when fewer play. LoadPauseKey relies on
    // this when it looks each one up with at().
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (const char* action : PlayerAction::kAll) {
            const std::string setting = SettingName(player, action);
            const auto entry = file.entries.find(setting);
            if (entry == file.entries.end()) {
                Debug::Log<SettingsManager>("Missing key binding " + setting, LogLevel::Error);
                return false;
            }
            // The name must match one in keyByName, as no blanks are trimmed here.
            const auto key = keyByName.find(entry->second);
            if (key == keyByName.end()) {
                Debug::Log<SettingsManager>("Key binding " + setting + " names no key: \"" + entry->second + "\"",
                                            LogLevel::Error);
                return false;
            }
            // Stored one at a time, so a failure further on leaves the bindings before it already
            // replaced.
            keybinds[PlayerSection(player)][action] = key->second;
        }
    }
    return true;
}

std::string SettingsManager::Quoted(const std::string& key) const {
    // For messages only; an absent key prints as an empty value instead of failing.
    const auto entry = file.entries.find(key);
    return key + " = \"" + (entry != file.entries.end() ? entry->second : std::string()) + "\"";
}

bool SettingsManager::LoadPauseKey() {
    // The setting is optional, but P gets the same checks as a named key, so a file without
    // "pause" can still fail when a binding uses P.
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
    for (const FixedKey& fixed : {kSwitchStateKey, kCloseGameKey}) {
        if (key == fixed.key) {
            Debug::Log<SettingsManager>(
                "Key binding pause clashes with the fixed " + std::string(fixed.name) + " key " + keyName,
                LogLevel::Error);
            return false;
        }
    }
    // The bindings of all players count, including those who do not play. Unlike a clash between
    // two actions, which only warns, a clash with the pause key ends the load.
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (const char* action : PlayerAction::kAll) {
            if (keybinds.at(PlayerSection(player)).at(action) != key) {
                continue;
            }
            const std::string binding = SettingName(player, action);
            // The message blames the line the user can change: the pause setting when it is in the
            // file, otherwise the binding that took the default key.
            Debug::Log<SettingsManager>(named ? "Key binding pause clashes with " + binding + " on " + keyName
                                              : "Key binding " + binding + " clashes with the pause key " + keyName,
                                        LogLevel::Error);
            return false;
        }
    }
    // Set only after every check, so a refused key leaves the earlier pause key in place.
    pauseKey = key;
    return true;
}

std::vector<SettingsManager::KeyClash> SettingsManager::KeyClashes() const {
    std::vector<Binding> bound;
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (const char* action : PlayerAction::kAll) {
            bound.push_back({player, action});
        }
    }
    // Gives nothing for an action not yet bound, so KeyClashes can be called before the bindings
    // are loaded, where at() alone would throw.
    const auto keyOf = [this](const Binding& binding) -> std::optional<sf::Keyboard::Key> {
        const auto bindings = keybinds.find(PlayerSection(binding.player));
        if (bindings == keybinds.end() || !bindings->second.count(binding.action)) {
            return std::nullopt;
        }
        return bindings->second.at(binding.action);
    };
    std::vector<KeyClash> clashes;
    for (std::size_t i = 0; i < bound.size(); ++i) {
        // Starting at i + 1 gives each pair once, with the earlier action first. Three actions on
        // one key make three pairs: first and second, first and third, second and third.
        for (std::size_t j = i + 1; j < bound.size(); ++j) {
            const auto key = keyOf(bound[i]);
            // The test of key comes first because two unbound actions would compare equal, and
            // *key needs a value.
            if (key && key == keyOf(bound[j])) {
                clashes.push_back({bound[i], bound[j], *key});
            }
        }
    }
    return clashes;
}

// The options screen refuses a key already in use, but the file may hold such
// a pair; both actions then answer to the key until one is changed.
void SettingsManager::WarnOfKeyClashes() const {
    for (const KeyClash& clash : KeyClashes()) {
        Debug::Log<SettingsManager>("Key bindings " + SettingName(clash.first.player, clash.first.action) + " and " +
                                        SettingName(clash.second.player, clash.second.action) + " are both " +
                                        nameByKey.at(clash.key) + "; the key works for both",
                                    LogLevel::Warning);
    }
}

// An absent side keeps its value and counts as success; false means the entry was there but
// unusable. The key also serves as the word for the side in the message.
bool SettingsManager::ReadWindowSide(const std::string& key, unsigned int& side) {
    const auto text = Entry(key);
    if (!text) {
        return true;
    }
    const auto number = WholeNumber(*text);
    // Neither side is clamped: "0" or "20000" ends the load, and side is left untouched.
    if (!number || *number < 1 || *number > kMaxWindowSide) {
        Debug::Log<SettingsManager>("The setting " + Quoted(key) + " is refused: the window's " + key +
                                        " must be a whole number of pixels from 1 to " +
                                        std::to_string(kMaxWindowSide),
                                    LogLevel::Error);
        return false;
    }
    side = static_cast<unsigned int>(*number);
    return true;
}

// Too few players fail the load while too many are cut with a warning: "0" returns false, "6"
// gives 4. Absent, the count stays as it was.
bool SettingsManager::ReadPlayers() {
    const auto text = Entry("players");
    if (!text) {
        return true;
    }
    const auto number = WholeNumber(*text);
    // Player 1 holds the keys that start play and quit, so a game without
    // players could only be left through the window's close button.
    if (!number || *number < 1) {
        Debug::Log<SettingsManager>("The setting " + Quoted("players") + " is refused: from 1 to " +
                                        std::to_string(kMaxPlayers) + " players play",
                                    LogLevel::Error);
        return false;
    }
    if (*number > kMaxPlayers) {
        Debug::Log<SettingsManager>("The setting " + Quoted("players") + " asks for more players than there are key "
                                    "bindings; at most four play",
                                    LogLevel::Warning);
    }
    // The comparison is made in long long, before the cast, so a huge number is cut to the maximum
    // and cannot wrap to a small one.
    players = static_cast<unsigned int>(std::min<long long>(*number, kMaxPlayers));
    return true;
}
