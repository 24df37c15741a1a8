#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/PlayerInput.h"

// One play recorded with the fixed step, as small as it can be: what it was
// made by and on, the settings that shape play, the seed, and each player's
// input where it changed, tick by tick; with the state's hash at its end, so
// that a playback can tell whether it went the same way.
//
// On disk: "TNDRRPLY", format 2, then the fields below in order, integers
// little-endian, texts as a byte count and bytes, a change as its tick,
// player, action bits and the stick's x and y as signed bytes, and last a
// CRC-32 of all before it. Decode trusts nothing in the bytes: a file cut short, damaged
// or written to harm is refused with one line saying why.
class Replay {
public:
    struct Change {
        std::uint32_t tick;
        std::uint8_t player;
        PlayerInput input;
    };

    // Format 1 had no stick in its changes; 2 adds a byte for each of its axes.
    static constexpr std::uint32_t kFormat = 2;
    static constexpr unsigned int kMaxPlayers = 4;
    static constexpr unsigned int kMaxRoundsToWin = 9;
    // A day of play at 240 ticks a second; longer is not a recording.
    static constexpr std::uint32_t kMaxTicks = 24u * 3600u * 240u;
    static constexpr std::size_t kMaxText = 255;

    std::string Encode() const;
    // False, with `error` set, for bytes that are not a whole, sound replay.
    static bool Decode(const std::string& bytes, Replay& replay, std::string& error);
    // Why this game cannot play the replay (another version, another map); empty when it can.
    std::string Refusal(const std::string& gameVersion, std::uint64_t levelChecksum) const;

    std::string version;
    std::string mapName;
    std::uint64_t mapChecksum = 0;
    std::uint8_t players = 1;
    std::uint8_t roundsToWin = 1;
    bool deflect = false;
    std::uint64_t seed = 0;
    // Ticks the play lasted, and the state's hash at its end.
    std::uint32_t ticks = 0;
    std::uint64_t finalHash = 0;
    // In tick order, players in order within a tick; each differs from that player's input before.
    std::vector<Change> changes;
};
