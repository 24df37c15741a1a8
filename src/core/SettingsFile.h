#pragma once

#include <locale>
#include <map>
#include <set>
#include <string>
#include <utility>

// Key-value lines with "#" comments. Save writes the entries back into the
// file while keeping its own lines, their order and its comments; it writes a
// file beside it and renames that over it, so a failed save leaves the old
// file whole.
class SettingsFile {
public:
    SettingsFile() = default;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    // Saves first when the entries are marked modified.
    ~SettingsFile();

    // Adds the file's entries to `entries` (the last line of a key wins).
    bool Read();
    // A change made while the game runs: stored, marked modified, and saved
    // even when the file has no line for the key yet (it is added at the end).
    void Set(const std::string& key, const std::string& value);
    // Copies the value of `key` into `value`; leaves `value` alone when absent.
    void Get(const std::string& key, std::string& value) const;
    std::pair<std::string, std::string> ParseLine(const std::string& line) const;
    // False, with one Error in the log, when the file could not be replaced.
    bool Save();

    bool modified = false;
    std::string fileName;
    std::map<std::string, std::string> entries;
    std::locale locale;

private:
    bool IsSeparator(char c) const;
    // Keys given through Set since the file was read.
    std::set<std::string> changedKeys;
    // What Save writes: the file's own lines with the entries' values.
    std::string SavedText() const;
    bool SaveFailed(const std::string& temporary, const std::string& reason) const;
};
