/*
 * In each tick the caller passes inputs to Note and then calls EndTick; the replay's growing tick
 * count stamps the changes. Outside Begin and Finish both do nothing.
 */
#include "replay/ReplayRecorder.h"

#include <utility>

void ReplayRecorder::Begin(Replay header) {
    header.ticks = 0;
    header.changes.clear();
    replay = std::move(header);
    // A playback starts from nothing held, so the first tick's inputs are recorded whole.
    last.fill(PlayerInput());
}

void ReplayRecorder::Note(int player, PlayerInput input) {
    if (!replay || player < 0 || player >= replay->players) {
        return;
    }
    PlayerInput& before = last[static_cast<std::size_t>(player)];
    if (input != before) {
        replay->changes.push_back({replay->ticks, static_cast<std::uint8_t>(player), input});
        before = input;
    }
}

void ReplayRecorder::EndTick() {
    if (replay) {
        ++replay->ticks;
    }
}

Replay ReplayRecorder::Finish(std::uint64_t finalHash) {
    // Needs a Begin before it. Moving the replay out leaves the optional still holding a value, so
    // without the reset Recording() would stay true.
    Replay finished = std::move(*replay);
    replay.reset();
    finished.finalHash = finalHash;
    return finished;
}
