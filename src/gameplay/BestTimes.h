#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/SettingsFile.h"

// The longest a lone player has lasted on each map, kept in a small file
// beside the settings ("topdowntest01.tmx = 42.125", one line a map) and saved
// the way the settings are: a new file renamed over the old, so a failed save
// leaves the old one whole, and a read-only file is left alone.
class BestTimes {
public:
    static constexpr const char* kFileName = "scores.txt";

    // A map's best after a lone player's round, and whether that round set it.
    struct Record {
        float seconds;
        bool setNow;
    };

    static BestTimes* Instance();

    // Reads the file at `path`, forgetting what was read before. A missing
    // file is an empty table; a value that is no time is warned about and
    // counts as no best.
    void Load(const std::string& path);
    // The best time on the map named by its file name, if there is one.
    std::optional<float> Best(const std::string& map) const;
    // A lone player's time on the map: kept, and saved at once, when it is
    // longer than the best so far or the map has none; true then.
    bool Offer(const std::string& map, float seconds);

private:
    BestTimes() = default;

    SettingsFile file;
    std::map<std::string, float> best;
};
