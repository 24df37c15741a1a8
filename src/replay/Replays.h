#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"

// Replays for the frame loop: with the fixed step every play is recorded and
// saved to the replays folder as it ends; a replay, from the results or from
// a file, is played back in place of the players' keys, can be paused, run 2
// or 4 times as fast and left with Escape, and is checked at its end against
// the state it recorded. It hooks into the play state at Attach and keeps
// what it needs of the managers; one instance, owned by the Game.
class Replays {
public:
    // Playback keys: Space (or the pause key) pauses, 1, 2 and 4 set the speed, Escape leaves.
    static constexpr int kSpeeds[] = {1, 2, 4};

    Replays() = default;
    Replays(const Replays&) = delete;
    Replays& operator=(const Replays&) = delete;
    // Unhooks from play and the menu, which outlive it.
    ~Replays();

    // Hooks into play; `folder` keeps the replays, `version` is this game's.
    void Attach(std::string folder, std::string version);
    // The level was built from this map: its name and checksum go into recordings and refusals.
    void OnLevelBuilt(const std::string& mapPath);

    // Plays the replay back from its start; false, with `error`, when it was
    // made by another version or on another map, or needs more players than
    // the level has.
    bool Watch(const Replay& replay, std::string& error);
    bool WatchFile(const std::string& path, std::string& error);
    // The last play recorded in this run, if any.
    const std::optional<Replay>& Last() const { return last; }

    bool Playing() const { return playback.has_value(); }
    // Ticks due per frame are multiplied by this; while paused none are due.
    int Speed() const;
    bool Paused() const;
    // A key pressed in the window during playback; true when playback took it.
    bool OnKeyPressed(sf::Keyboard::Key key);

    // Once a tick, in place of the players' own steering: false when the
    // tick is not to run, the playback having reached its end.
    bool BeginTick();
    // Steers every player by its keys, or by the replay, and records it.
    void Steer();
    // The playback's line over the picture.
    void Draw(sf::RenderTarget& target) const;
    // A recording still running when the game ends is saved.
    void Shutdown();

    // The last playback's verdict, for the menu: empty until one has ended.
    std::string verdict;
    // Where the last recording was saved, and why the last save failed.
    std::string lastSaved;

private:
    struct Playback {
        Replay replay;
        std::size_t next = 0;
        std::uint32_t tick = 0;
        std::array<PlayerInput, Replay::kMaxPlayers> inputs{};
        int speed = 1;
        bool paused = false;
        bool leftEarly = false;
        // The settings the replay put aside, given back at its end.
        unsigned int roundsToWin = 1;
        bool deflect = false;
        std::optional<unsigned int> playerLimit;
    };

    void OnPlayBegun();
    void OnPlayLeft();
    void FinishPlayback();
    void Save(Replay replay);

    bool attached = false;
    std::string folder;
    std::string version;
    std::string mapName;
    std::uint64_t mapChecksum = 0;
    ReplayRecorder recorder;
    std::optional<Playback> playback;
    std::optional<Replay> last;
};
