/*
 * Rebuilds the shipped settings line by line, looking up each line's key among the changes, then
 * appends the valued changes whose key never came up. Untouched lines keep their text and order,
 * and a key found on several lines is changed on each.
 */
#include "support/SettingsText.h"

#include <filesystem>
#include <set>

#include "support/TextLines.h"

namespace {

// The key of an entry line; empty for a comment or blank line.
std::string KeyOf(const std::string& line) {
    if (line.empty() || line[0] == '#') {
        return "";
    }
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return "";
    }
    // For "players = 4" the search stops at index 7, giving "players". With no separator the count
    // is larger than what remains, and substr takes the rest of the line.
    return line.substr(start, line.find_first_of(" \t=", start) - start);
}

}  // namespace

std::string ShippedSettingsWith(const std::map<std::string, std::optional<std::string>>& changes) {
    const auto shipped = ReadWholeFile(std::filesystem::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt");
    std::set<std::string> seen;
    std::string text;
    for (const std::string& line : LinesOf(shipped)) {
        const std::string key = KeyOf(line);
        const auto change = changes.find(key);
        if (key.empty() || change == changes.end()) {
            text += line + "\n";
            continue;
        }
        seen.insert(key);
        if (change->second) {
            text += key + " = " + *change->second + "\n";
        }
    }
    for (const auto& [key, value] : changes) {
        if (!seen.count(key) && value) {
            text += key + " = " + *value + "\n";
        }
    }
    return text;
}
