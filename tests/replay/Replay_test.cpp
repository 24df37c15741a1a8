/*
 * Encodes replays to bytes and decodes them again, whole, cut, altered or out of range, and checks
 * the wording of each refusal. FourPlayers builds the sound replay that the tests start from, and
 * Decoded returns the error of Replay::Decode, empty when the bytes were read. The layout they
 * lean on is eight bytes of magic, the format from byte 8, the header fields, a four-byte count,
 * eight bytes for each change and a four-byte checksum at the end.
 */
#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Replay FourPlayers() {
    Replay replay;
    replay.version = "1.0.0";
    replay.mapName = "topdowntest01.tmx";
    replay.mapChecksum = 0x0123456789ABCDEFull;
    replay.players = 4;
    replay.roundsToWin = 3;
    replay.deflect = true;
    replay.seed = 0xFEDCBA9876543210ull;
    replay.ticks = 14400;
    replay.finalHash = 0x1122334455667788ull;
    PlayerInput up;
    up.Set(PlayerInput::Up, true);
    PlayerInput dashRight;
    dashRight.Set(PlayerInput::Right, true);
    dashRight.Set(PlayerInput::Dash, true);
    PlayerInput stickDownLeft;
    stickDownLeft.stickX = -127;
    stickDownLeft.stickY = 64;
    // Players count from 0 here, so 3 is the fourth. Changes go by tick, then by player, and must
    // lie below ticks: 14399 is the last tick of 14400.
    replay.changes = {{0, 0, up}, {0, 3, dashRight}, {14398, 1, stickDownLeft}, {14398, 2, dashRight}, {14399, 3, up}};
    return replay;
}

std::string Decoded(const std::string& bytes, Replay& replay) {
    std::string error;
    const bool read = Replay::Decode(bytes, replay, error);
    // The result and the error must agree: true with an empty error, false with a reason. The
    // tests can then go by the string alone.
    EXPECT_EQ(read, error.empty()) << error;
    return error;
}

TEST(Replay, WhatIsWrittenReadsBackFieldForField) {
    const Replay written = FourPlayers();
    Replay read;
    ASSERT_EQ(Decoded(written.Encode(), read), "");
    EXPECT_EQ(read.version, written.version);
    EXPECT_EQ(read.mapName, written.mapName);
    EXPECT_EQ(read.mapChecksum, written.mapChecksum);
    EXPECT_EQ(read.players, 4);
    EXPECT_EQ(read.roundsToWin, 3);
    EXPECT_TRUE(read.deflect);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.ticks, written.ticks);
    EXPECT_EQ(read.finalHash, written.finalHash);
    ASSERT_EQ(read.changes.size(), written.changes.size());
    for (std::size_t i = 0; i < read.changes.size(); ++i) {
        EXPECT_EQ(read.changes[i].tick, written.changes[i].tick) << i;
        EXPECT_EQ(read.changes[i].player, written.changes[i].player) << i;
        EXPECT_EQ(read.changes[i].input, written.changes[i].input) << i;
    }
}

// Little-endian on disk, whatever the machine: the seed's lowest byte comes first.
TEST(Replay, NumbersAreWrittenLowByteFirst) {
    Replay replay = FourPlayers();
    replay.seed = 0x0102030405060708ull;
    const std::string bytes = replay.Encode();
    const std::string lowFirst("\x08\x07\x06\x05\x04\x03\x02\x01", 8);
    EXPECT_NE(bytes.find(lowFirst), std::string::npos);
    // A change: tick, player, actions, then the stick's x and y as signed bytes.
    const std::string padChange("\x3E\x38\0\0\x01\0\x81\x40", 8);
    // Tick 14398 is 0x383E, written 3E 38 00 00; then come player 1, no actions, x -127 as 81 and
    // y 64 as 40. The string is given its length of 8 because the zero bytes would otherwise end
    // it after two.
    EXPECT_NE(bytes.find(padChange), std::string::npos);
}

TEST(Replay, AFileCutShortAnywhereIsRefusedAsCutShort) {
    const std::string bytes = FourPlayers().Encode();
    for (std::size_t length = 8; length < bytes.size(); ++length) {
        Replay read;
        const std::string error = Decoded(bytes.substr(0, length), read);
        EXPECT_TRUE(error == "the replay file is cut short" || error == "the replay file is damaged")
            << length << ": " << error;
    }
    Replay read;
    // Six bytes off the end take the checksum and the last change's stick. Fourteen bytes leave
    // the magic, the format and two more.
    EXPECT_EQ(Decoded(bytes.substr(0, bytes.size() - 6), read), "the replay file is cut short");
    EXPECT_EQ(Decoded(bytes.substr(0, 14), read), "the replay file is cut short");
}

TEST(Replay, AnyByteChangedIsRefusedAsDamaged) {
    const std::string bytes = FourPlayers().Encode();
    // Past the magic and the format, each of which has a refusal of its own.
    for (std::size_t at = 12; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // Flipping a bit makes the byte differ whatever it held. A changed length or count can ask
        // for more bytes than there are, so "cut short" is accepted too.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        Replay read;
        const std::string error = Decoded(damaged, read);
        EXPECT_TRUE(error == "the replay file is damaged" || error == "the replay file is cut short")
            << at << ": " << error;
    }
}

TEST(Replay, OtherFilesAndOtherFormatsAreRefusedSayingSo) {
    Replay read;
    EXPECT_EQ(Decoded("", read), "the file is not a Tandrel replay");
    EXPECT_EQ(Decoded("TNDX", read), "the file is not a Tandrel replay");
    // A file that stops inside the magic counts as a replay cut short, while TNDX already differs
    // at its fourth byte.
    EXPECT_EQ(Decoded("TNDR", read), "the replay file is cut short");
    EXPECT_EQ(Decoded("<?xml version=\"1.0\"?><map/>", read), "the file is not a Tandrel replay");
    std::string later = FourPlayers().Encode();
    // Byte 8 is the low byte of the format. The refusal must speak of the format here, not of
    // damage.
    later[8] = 3;
    EXPECT_EQ(Decoded(later, read), "the replay file is of format 3; this game reads format 2");
    std::string older = FourPlayers().Encode();
    older[8] = 1;
    EXPECT_EQ(Decoded(older, read),
              "the replay file is of format 1, from an older Tandrel without pads in its replays; this game reads "
              "format 2");
}

// A file written to harm, its checksum made to fit: each value out of its range is refused.
TEST(Replay, ValuesOutOfRangeAreRefusedEvenWithAFittingChecksum) {
    struct Case {
        const char* what;
        void (*spoil)(Replay&);
    };
    // Each entry breaks one rule. With three players the changes of index 3 have no player; with
    // 14399 ticks the change at tick 14399 is one too late; moving changes[1] to 14398 puts player
    // 3 ahead of player 1 in the same tick.
    const std::vector<Case> cases = {
        {"no players", [](Replay& r) { r.players = 0; }},
        {"a fifth player", [](Replay& r) { r.players = 5; }},
        {"no rounds to win", [](Replay& r) { r.roundsToWin = 0; }},
        {"ten rounds to win", [](Replay& r) { r.roundsToWin = 10; }},
        {"more than a day of ticks", [](Replay& r) { r.ticks = Replay::kMaxTicks + 1; }},
        {"a change for a player not playing", [](Replay& r) { r.players = 3; }},
        {"a change at the last tick or later", [](Replay& r) { r.ticks = 14399; }},
        {"an action that does not exist", [](Replay& r) { r.changes[1].input.held = 0x40; }},
        {"changes out of tick order", [](Replay& r) { r.changes[1].tick = 14398; }},
        {"one player changed twice in a tick", [](Replay& r) { r.changes[1].player = 0; }},
        {"a stick past the left rim", [](Replay& r) { r.changes[2].input.stickX = -128; }},
        {"a stick past the top rim", [](Replay& r) { r.changes[2].input.stickY = -128; }},
    };
    for (const Case& c : cases) {
        Replay spoilt = FourPlayers();
        // Spoilt before Encode, so the checksum is worked out over the bad value and fits; only
        // the range checks are left to refuse it.
        c.spoil(spoilt);
        Replay read;
        EXPECT_EQ(Decoded(spoilt.Encode(), read), "the replay file is damaged") << c.what;
    }
    // And the edges that are still sound.
    Replay edges = FourPlayers();
    edges.roundsToWin = 9;
    edges.ticks = Replay::kMaxTicks;
    edges.changes[1].input.held = PlayerInput::kEveryAction;
    edges.changes[2].input.stickX = 127;
    edges.changes[2].input.stickY = -127;
    Replay read;
    ASSERT_EQ(Decoded(edges.Encode(), read), "");
    EXPECT_EQ(read.changes[2].input, edges.changes[2].input);
    edges.players = 1;
    edges.roundsToWin = 1;
    // A change to nothing held is sound even at tick 0, where nothing was held before.
    edges.changes = {{0, 0, PlayerInput()}};
    EXPECT_EQ(Decoded(edges.Encode(), read), "");
}

TEST(Replay, AHostileChangeCountReservesNothingAndIsRefused) {
    Replay replay = FourPlayers();
    std::string bytes = replay.Encode();
    // The count sits just before the changes, which fill the end but for the checksum.
    const std::size_t count = bytes.size() - 4 - replay.changes.size() * 8 - 4;
    // The highest byte comes last, so the count goes from 5 to 0x7F000005, over two thousand
    // million changes in a file that holds five.
    bytes[count + 3] = static_cast<char>(0x7F);
    Replay read;
    EXPECT_EQ(Decoded(bytes, read), "the replay file is cut short");
}

TEST(Replay, AReplayForAnotherVersionOrMapIsRefusedNamingIt) {
    const Replay replay = FourPlayers();
    // An empty answer means that the replay may be played.
    EXPECT_EQ(replay.Refusal("1.0.0", replay.mapChecksum), "");
    EXPECT_EQ(replay.Refusal("1.0.1", replay.mapChecksum), "the replay was made by Tandrel 1.0.0; this is Tandrel 1.0.1");
    EXPECT_EQ(replay.Refusal("1.0.0", replay.mapChecksum ^ 1),
              "the replay was made on another map (topdowntest01.tmx)");
}

TEST(Replay, ARefusedFileLeavesTheReplayAsItWas) {
    Replay kept = FourPlayers();
    std::string error;
    // Decode fills the caller's replay only on success, so a refused file cannot leave half a
    // replay behind.
    EXPECT_FALSE(Replay::Decode("garbage", kept, error));
    EXPECT_EQ(kept.seed, FourPlayers().seed);
    EXPECT_EQ(kept.changes.size(), FourPlayers().changes.size());
}

}  // namespace
