/*
 * Keeps two copies of the best times: numbers in best, which lookups use, and text in file, which
 * is what gets saved. Load empties both and refills them from disk, while Offer updates the number
 * first and then the text. Until Load has named a file, new times live in memory only.
 */
#include "gameplay/BestTimes.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>

#include "core/Debug.h"

namespace {

// A time as the file holds it: seconds, never negative, finite.
std::optional<float> ReadSeconds(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float seconds = 0.f;
    // The whole text must be one number: 42.5 with trailing blanks passes, 42.5s does not. eof()
    // is asked, not the stream's state, since skipping blanks at the very end also sets failbit.
    if (!(in >> seconds) || !(in >> std::ws).eof() || !std::isfinite(seconds) || seconds < 0.f) {
        return std::nullopt;
    }
    return seconds;
}

std::string WrittenSeconds(float seconds) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Three decimals, so 42.1254 is saved as 42.125 and compares as that after the next Load.
    out.precision(3);
    out << std::fixed << seconds;
    return out.str();
}

// A file line's key ends at the first space or "=", and "#" starts a comment.
bool StorableKey(const std::string& map) {
    for (const char c : map) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '=' || c == '#') {
            return false;
        }
    }
    return true;
}

}  // namespace

BestTimes* BestTimes::Instance() {
    static BestTimes instance;
    return &instance;
}

void BestTimes::Load(const std::string& path) {
    best.clear();
    file.entries.clear();
    file.modified = false;
    file.fileName = path;
    file.contents = "best times";
    std::error_code error;
    if (!std::filesystem::exists(path, error) || !file.Read()) {
        return;
    }
    for (const auto& [map, value] : file.entries) {
        if (const auto seconds = ReadSeconds(value)) {
            best[map] = *seconds;
        } else {
            Debug::Log<BestTimes>("The best time for " + map + " on line " + std::to_string(file.LineOf(map)) +
                                      " of " + file.AbsolutePath() + " is no time (" + value + "); it counts as none",
                                  LogLevel::Warning);
        }
    }
}

std::optional<float> BestTimes::Best(const std::string& map) const {
    const auto found = best.find(map);
    if (found == best.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool BestTimes::Offer(const std::string& map, float seconds) {
    const std::optional<float> before = Best(map);
    // A tie is refused: 42.125 against 42.125 returns false.
    if (map.empty() || (before && seconds <= *before)) {
        return false;
    }
    best[map] = seconds;
    Debug::Log<BestTimes>("New best time on " + map + ": " + WrittenSeconds(seconds) + " s", LogLevel::Info);
    // A name such as my map.tmx would be cut at its space when read back, so its time stays in
    // memory.
    if (file.fileName.empty() || !StorableKey(map)) {
        return true;
    }
    file.Set(map, WrittenSeconds(seconds));
    // A failed save says why in the log; the time still counts for this run,
    // and the next best tries again.
    file.Save();
    file.modified = false;
    return true;
}
