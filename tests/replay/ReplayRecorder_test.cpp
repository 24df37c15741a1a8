/*
 * Feeds a ReplayRecorder made-up inputs and checks which of them end up in the finished replay.
 * Begin takes a header with the player count, Note gives one player's input for the current tick,
 * EndTick moves on to the next, and Finish returns the replay with its tick count and the hash it
 * was handed. Only an input that differs from that player's last one becomes a change, and a new
 * Begin forgets what was held.
 */
#include "replay/ReplayRecorder.h"

#include <gtest/gtest.h>

namespace {

PlayerInput Holding(std::initializer_list<PlayerInput::Action> actions) {
    PlayerInput input;
    for (PlayerInput::Action action : actions) {
        input.Set(action, true);
    }
    return input;
}

Replay Header(std::uint8_t players) {
    Replay header;
    header.version = "1.0.0";
    header.players = players;
    header.seed = 99;
    return header;
}

TEST(ReplayRecorder, OnlyChangesAreKeptEachAtItsTickForItsPlayer) {
    ReplayRecorder recorder;
    recorder.Begin(Header(4));
    EXPECT_TRUE(recorder.Recording());
    const PlayerInput up = Holding({PlayerInput::Up});
    const PlayerInput upDash = Holding({PlayerInput::Up, PlayerInput::Dash});
    // Tick 0: player 1 holds up, the others nothing; ticks 1 and 2: the same;
    // tick 3: player 1 dashes, player 4 holds up.
    for (int tick = 0; tick < 5; ++tick) {
        // At tick 4 player 1 is back to up alone, so letting go of the dash is a change of its
        // own. The twenty notes leave four changes: one at tick 0, two at tick 3, one at tick 4.
        recorder.Note(0, tick == 3 ? upDash : up);
        recorder.Note(1, PlayerInput());
        recorder.Note(2, PlayerInput());
        recorder.Note(3, tick >= 3 ? up : PlayerInput());
        recorder.EndTick();
    }
    const Replay replay = recorder.Finish(1234);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(replay.ticks, 5u);
    EXPECT_EQ(replay.finalHash, 1234u);
    EXPECT_EQ(replay.seed, 99u);
    ASSERT_EQ(replay.changes.size(), 4u);
    const struct {
        std::uint32_t tick;
        std::uint8_t player;
        PlayerInput input;
    } expected[] = {{0, 0, up}, {3, 0, upDash}, {3, 3, up}, {4, 0, up}};
    for (std::size_t i = 0; i < replay.changes.size(); ++i) {
        EXPECT_EQ(replay.changes[i].tick, expected[i].tick) << i;
        EXPECT_EQ(replay.changes[i].player, expected[i].player) << i;
        EXPECT_EQ(replay.changes[i].input, expected[i].input) << i;
    }
}

TEST(ReplayRecorder, PlayersBeyondTheRecordedOnesAndNotesWhileNotRecordingAreIgnored) {
    ReplayRecorder recorder;
    recorder.Note(0, Holding({PlayerInput::Left}));
    // This tick ends before Begin, so it does not count: the replay has 1 tick, not 2.
    recorder.EndTick();
    recorder.Begin(Header(2));
    // With two players the indexes are 0 and 1, so -1 and 2 lie just outside on either side.
    recorder.Note(-1, Holding({PlayerInput::Left}));
    recorder.Note(2, Holding({PlayerInput::Left}));
    recorder.Note(1, Holding({PlayerInput::Left}));
    recorder.EndTick();
    const Replay replay = recorder.Finish(0);
    EXPECT_EQ(replay.ticks, 1u);
    ASSERT_EQ(replay.changes.size(), 1u);
    EXPECT_EQ(replay.changes[0].player, 1);
}

// Each recording starts from nothing held, as its playback does.
TEST(ReplayRecorder, ANewRecordingStartsFromNothingHeld) {
    ReplayRecorder recorder;
    const PlayerInput right = Holding({PlayerInput::Right});
    recorder.Begin(Header(1));
    recorder.Note(0, right);
    recorder.EndTick();
    recorder.Finish(0);
    recorder.Begin(Header(1));
    // Right was still held when the first recording finished. Were that remembered, this note
    // would look unchanged and the second replay would be empty.
    recorder.Note(0, right);
    recorder.EndTick();
    const Replay second = recorder.Finish(0);
    ASSERT_EQ(second.changes.size(), 1u);
    EXPECT_EQ(second.changes[0].tick, 0u);
    EXPECT_EQ(second.changes[0].input, right);
}

}  // namespace
