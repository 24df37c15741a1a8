#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// Counts the game's finished frames where a watcher (a played test) can read
// them: the count is kept in a small file mapped into memory, so a frame
// costs one store and no log line. Without a file it counts nothing.
class FrameProbe {
public:
    // The environment variable naming the file.
    static constexpr const char* kVariable = "TANDREL_FRAME_PROBE";

    // Maps `path` (made, or emptied, first); an empty path, or a file that
    // cannot be made or mapped, leaves the probe counting nothing (the latter
    // with a warning in the log).
    explicit FrameProbe(const std::string& path);
    ~FrameProbe();
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    void CountFrame();
    // The count in the file at `path`; empty while there is no such file yet.
    static std::optional<std::uint64_t> Read(const std::string& path);

private:
    // Cross-process atomicity needs a count that is lock-free in place.
    using Count = std::atomic<std::uint64_t>;
    static_assert(Count::is_always_lock_free);

    Count* count = nullptr;
};
