#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "replay/Replay.h"

// The folder of recorded replays: each saved under the time it was made
// ("replay-20261221-093015.replay"), and only the newest kKept kept. Files
// of other names in the folder are the user's and are left alone.
class ReplayShelf {
public:
    static constexpr std::size_t kKept = 20;

    explicit ReplayShelf(std::string folder) : folder(std::move(folder)) {}

    // Saves the replay (made at `when`, local time) through a temporary file,
    // so a failed save leaves no half file, then drops the oldest beyond
    // kKept. False, with `error`, when it could not be saved; `saved` gets its path.
    bool Store(const Replay& replay, std::time_t when, std::string& saved, std::string& error) const;
    // The shelf's replays, oldest first.
    std::vector<std::string> Replays() const;
    // Reads a replay file; false, with `error` naming the file and why, when it is unreadable or unsound.
    static bool Load(const std::string& path, Replay& replay, std::string& error);

private:
    std::string NameFor(std::time_t when) const;
    void DropOldest() const;

    std::string folder;
};
