/*
 * Turns a replay into bytes and back, and tells why one cannot be played. Encode writes the fields
 * through Writer and closes with a checksum. Decode checks the magic, the format, the lengths, the
 * checksum and last the values, filling a replay of its own that is moved to the caller only when
 * all have passed; a refusal leaves the caller's as it was. Nothing in the bytes names a field, so
 * both must keep the same order and widths.
 */
#include "replay/Replay.h"

#include <zlib.h>

#include <algorithm>

namespace {

const char kMagic[] = "TNDRRPLY";
// Without the string's closing zero: 9 - 1 = 8, the count Decode skips to reach the format.
const std::size_t kMagicLength = sizeof kMagic - 1;
// Tick, player, held actions, stick x and stick y: 8 bytes, which must match what Encode writes
// for a change.
const std::size_t kChangeBytes = 4 + 1 + 1 + 1 + 1;
const std::size_t kChecksumBytes = 4;

// The length is given apart from the bytes so that Decode can leave out the stored checksum at
// their end.
std::uint32_t Crc(const std::string& bytes, std::size_t length) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(length)));
}

class Writer {
public:
    // Lowest byte first, whatever the machine's own order: 0x0102 in 4 bytes goes out as 02 01 00
    // 00. Bits above the width asked for are dropped.
    void Unsigned(std::uint64_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) {
            out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
        }
    }
    // The length has one byte, so a text past 255 bytes is cut and reads back shorter than it was.
    void Text(const std::string& text) {
        const std::string kept = text.substr(0, Replay::kMaxText);
        Unsigned(kept.size(), 1);
        out += kept;
    }
    std::string out;
};

// Reads from the front; once a read runs past the end every later read fails too.
class Reader {
public:
    // Keeps a reference, so `bytes` must outlive the reader; `end` must not lie past their size.
    explicit Reader(const std::string& bytes, std::size_t end) : bytes(bytes), end(end) {}

    bool Unsigned(std::uint64_t& value, int count) {
        // `at` never passes `end`, so this subtraction cannot wrap round.
        if (end - at < static_cast<std::size_t>(count)) {
            at = end;
            whole = false;
            return false;
        }
        value = 0;
        for (int byte = 0; byte < count; ++byte) {
            // By way of unsigned char, because where char is signed a byte of 0xFF would widen to
            // all ones and spoil the bytes above it.
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at++])) << (8 * byte);
        }
        return true;
    }
    template <typename T>
    bool Field(T& field, int count) {
        // Stays 0 when the read fails, so the field is then set to 0.
        std::uint64_t value = 0;
        const bool read = Unsigned(value, count);
        field = static_cast<T>(value);
        return read;
    }
    bool Text(std::string& text) {
        std::uint64_t length = 0;
        if (!Unsigned(length, 1) || end - at < length) {
            whole = false;
            return false;
        }
        text = bytes.substr(at, length);
        at += length;
        return true;
    }
    std::size_t Left() const { return end - at; }

    bool whole = true;

private:
    const std::string& bytes;
    const std::size_t end;
    std::size_t at = 0;
};

const char* const kCutShort = "the replay file is cut short";
const char* const kDamaged = "the replay file is damaged";

bool Refuse(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Checks each change's ranges, and that changes strictly rise by tick and then by player. As tick
// and player, (5,0), (5,1), (6,0) pass; a second (5,1), or (5,0) after (5,1), fails, so a player
// has at most one change in a tick.
bool ChangesInOrder(const Replay& replay) {
    for (std::size_t i = 0; i < replay.changes.size(); ++i) {
        const Replay::Change& change = replay.changes[i];
        if (change.player >= replay.players || change.tick >= replay.ticks ||
            (change.input.held & ~PlayerInput::kEveryAction) != 0 || change.input.stickX < -PlayerInput::kStickRim ||
            change.input.stickY < -PlayerInput::kStickRim) {
            return false;
        }
        if (i > 0) {
            const Replay::Change& before = replay.changes[i - 1];
            if (change.tick < before.tick || (change.tick == before.tick && change.player <= before.player)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string Replay::Encode() const {
    Writer writer;
    writer.out = std::string(kMagic, kMagicLength);
    writer.Unsigned(kFormat, 4);
    writer.Text(version);
    writer.Text(mapName);
    writer.Unsigned(mapChecksum, 8);
    writer.Unsigned(players, 1);
    writer.Unsigned(roundsToWin, 1);
    writer.Unsigned(deflect ? 1 : 0, 1);
    writer.Unsigned(seed, 8);
    writer.Unsigned(ticks, 4);
    writer.Unsigned(finalHash, 8);
    writer.Unsigned(changes.size(), 4);
    for (const Change& change : changes) {
        writer.Unsigned(change.tick, 4);
        writer.Unsigned(change.player, 1);
        writer.Unsigned(change.input.held, 1);
        // A stick at -1 is written as 255, and Decode's cast back to a signed byte makes it -1
        // again.
        writer.Unsigned(static_cast<std::uint8_t>(change.input.stickX), 1);
        writer.Unsigned(static_cast<std::uint8_t>(change.input.stickY), 1);
    }
    // The checksum is worked out before its own bytes are appended, so it covers all that precedes
    // them.
    writer.Unsigned(Crc(writer.out, writer.out.size()), 4);
    return writer.out;
}

bool Replay::Decode(const std::string& bytes, Replay& replay, std::string& error) {
    // A file cut inside its magic is still taken for a replay cut short.
    if (bytes.empty() || bytes.compare(0, kMagicLength, kMagic, std::min(bytes.size(), kMagicLength)) != 0) {
        return Refuse(error, "the file is not a Tandrel replay");
    }
    // At least 8 + 4 + 4 = 16 bytes, so the format read below is whole and taking the checksum off
    // the size cannot wrap.
    if (bytes.size() < kMagicLength + 4 + kChecksumBytes) {
        return Refuse(error, kCutShort);
    }
    // The format is judged before the checksum and the fields, since another format may lay them
    // out differently; such a file is then refused for its format, not as damaged.
    Reader header(bytes, bytes.size());
    std::uint64_t skipped = 0;
    header.Unsigned(skipped, 8);
    std::uint32_t format = 0;
    header.Field(format, 4);
    if (format < kFormat) {
        return Refuse(error, "the replay file is of format " + std::to_string(format) +
                                 ", from an older Tandrel without pads in its replays; this game reads format " +
                                 std::to_string(kFormat));
    }
    if (format != kFormat) {
        return Refuse(error, "the replay file is of format " + std::to_string(format) + "; this game reads format " +
                                 std::to_string(kFormat));
    }
    const std::size_t body = bytes.size() - kChecksumBytes;
    Reader reader(bytes, body);
    reader.Unsigned(skipped, 8);
    reader.Unsigned(skipped, 4);
    Replay read;
    std::uint32_t changeCount = 0;
    std::uint8_t deflect = 0;
    // The chain stops at the first read that fails. Its result is not used, as `reader.whole`
    // records the failure.
    reader.Text(read.version) && reader.Text(read.mapName) && reader.Field(read.mapChecksum, 8) &&
        reader.Field(read.players, 1) && reader.Field(read.roundsToWin, 1) && reader.Field(deflect, 1) &&
        reader.Field(read.seed, 8) && reader.Field(read.ticks, 4) && reader.Field(read.finalHash, 8) &&
        reader.Field(changeCount, 4);
    // Counted before anything is made of it: a hostile count must not reserve memory.
    if (!reader.whole || reader.Left() < static_cast<std::size_t>(changeCount) * kChangeBytes) {
        return Refuse(error, kCutShort);
    }
    read.changes.reserve(changeCount);
    for (std::uint32_t i = 0; i < changeCount; ++i) {
        Change change{};
        // These reads need no check: the bytes for every change were counted above.
        reader.Field(change.tick, 4);
        reader.Field(change.player, 1);
        reader.Field(change.input.held, 1);
        std::uint8_t stickX = 0;
        std::uint8_t stickY = 0;
        reader.Field(stickX, 1);
        reader.Field(stickY, 1);
        change.input.stickX = static_cast<std::int8_t>(stickX);
        change.input.stickY = static_cast<std::int8_t>(stickY);
        read.changes.push_back(change);
    }
    // Read by hand because the reader ends where the checksum starts.
    std::uint32_t stored = 0;
    for (std::size_t byte = 0; byte < kChecksumBytes; ++byte) {
        stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[body + byte])) << (8 * byte);
    }
    // Too few bytes for the count were refused above; bytes left over here mean too many.
    if (reader.Left() != 0 || stored != Crc(bytes, body)) {
        return Refuse(error, kDamaged);
    }
    read.deflect = deflect == 1;
    // `deflect` was read as a number so that a byte other than 0 or 1 can be refused.
    if (deflect > 1 || read.players < 1 || read.players > kMaxPlayers || read.roundsToWin < 1 ||
        read.roundsToWin > kMaxRoundsToWin || read.ticks > kMaxTicks || !ChangesInOrder(read)) {
        return Refuse(error, kDamaged);
    }
    replay = std::move(read);
    return true;
}

// The version is compared first, as exact text, so it is the reason given when the map differs
// too.
std::string Replay::Refusal(const std::string& gameVersion, std::uint64_t levelChecksum) const {
    if (version != gameVersion) {
        return "the replay was made by Tandrel " + version + "; this is Tandrel " + gameVersion;
    }
    if (mapChecksum != levelChecksum) {
        return "the replay was made on another map (" + mapName + ")";
    }
    return "";
}
