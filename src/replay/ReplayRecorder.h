#pragma once

#include <array>
#include <optional>

#include "replay/Replay.h"

// Records one play as it is played: the frame loop tells it each player's
// input as a tick is steered, and it keeps only the changes.
class ReplayRecorder {
public:
    // Starts recording a play; `header` holds all but the ticks, the changes and the end.
    void Begin(Replay header);
    bool Recording() const { return replay.has_value(); }
    // The input player `player` (0 to 3) is steered by in the tick being begun.
    void Note(int player, PlayerInput input);
    // The tick's steering is done: the next Note is for the tick after.
    void EndTick();
    // The play ended with the state of this hash; the replay, now no longer recording.
    Replay Finish(std::uint64_t finalHash);

private:
    std::optional<Replay> replay;
    std::array<PlayerInput, Replay::kMaxPlayers> last{};
};
