/*
 * Reads a picture's sides from the first 32 bytes of its file, so that an oversized one is refused
 * before a pixel is decoded. Open passes those bytes and their count to HeaderSize, which tries
 * one format after another and goes back to the stream only for JPEG; FitsWithin then judges the
 * result. The open file and the size stay in the object, and Decode works on that same file.
 * Decode does not look at the size, so callers must heed Open's result first.
 */
#include "assets/ImageFile.h"

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Enough for the fixed headers of every format read; JPEG is walked segment by segment.
const std::size_t kHeadBytes = 32;
const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The header sizes of the BMP versions the decoder takes; 12 is the oldest, with 16-bit sides.
const std::uint32_t kBmpCoreHeader = 12;
const std::uint32_t kBmpHeaders[] = {kBmpCoreHeader, 40, 56, 108, 124};
// JPEG frame markers (SOF0 to SOF15) carry the size; C4, C8 and CC are other segments.
const unsigned char kJpegMarker = 0xFF;
const unsigned char kJpegFirstFrame = 0xC0;
const unsigned char kJpegLastFrame = 0xCF;
const unsigned char kJpegNotFrames[] = {0xC4, 0xC8, 0xCC};
// TGA has no signature: the decoder takes a file whose colour map type and image type fit.
const unsigned char kTgaImageTypes[] = {1, 2, 3, 9, 10, 11};

using Head = std::array<unsigned char, kHeadBytes>;

// The cast keeps the shifts unsigned, so a top byte of 0x80 or more cannot run into an int's sign
// bit in the 32-bit readers. Bytes 01 02 give 258 here and 513 in LittleEndian16.
std::uint32_t BigEndian16(const unsigned char* at) { return std::uint32_t(at[0]) << 8 | at[1]; }
std::uint32_t BigEndian32(const unsigned char* at) { return BigEndian16(at) << 16 | BigEndian16(at + 2); }
std::uint32_t LittleEndian16(const unsigned char* at) { return std::uint32_t(at[1]) << 8 | at[0]; }
std::uint32_t LittleEndian32(const unsigned char* at) { return LittleEndian16(at + 2) << 16 | LittleEndian16(at); }

// Does not know how many bytes were really read; callers test the length first.
bool StartsWith(const Head& head, const void* prefix, std::size_t length) {
    return std::memcmp(head.data(), prefix, length) == 0;
}

template <typename List>
bool Contains(const List& list, unsigned int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The first frame's size, walking the segments before it.
bool JpegSize(sf::InputStream& stream, sf::Vector2u& size) {
    // Skips the two-byte start marker. Each turn seeks to an absolute place, so it does not matter
    // where Open's read left the stream.
    sf::Int64 at = 2;
    unsigned char segment[9];
    while (stream.seek(at) == at && stream.read(segment, 4) == 4 && segment[0] == kJpegMarker) {
        const unsigned char marker = segment[1];
        const std::uint32_t length = BigEndian16(segment + 2);
        if (marker >= kJpegFirstFrame && marker <= kJpegLastFrame && !Contains(kJpegNotFrames, marker)) {
            if (stream.read(segment + 4, 5) != 5) {
                return false;
            }
            // After the length come one byte of sample precision, then the height, then the width,
            // hence the swapped order.
            size = {BigEndian16(segment + 7), BigEndian16(segment + 5)};
            return true;
        }
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) {
            return false;
        }
        // The two marker bytes are not in the length: a segment at 2 with length 16 is followed by
        // one at 20.
        at += 2 + length;
    }
    return false;
}

// Each branch checks `length` before it looks at its fields, as the rest of a short file's head is
// only zero filling. TGA comes last because its two-byte test is the weakest and could claim
// another format's file.
bool HeaderSize(const Head& head, std::size_t length, sf::InputStream& stream, sf::Vector2u& size) {
    if (length >= 24 && StartsWith(head, kPngSignature, sizeof kPngSignature) &&
        std::memcmp(head.data() + 12, "IHDR", 4) == 0) {
        size = {BigEndian32(head.data() + 16), BigEndian32(head.data() + 20)};
        return true;
    }
    if (length >= 4 && head[0] == kJpegMarker && head[1] == 0xD8) {
        // The frame may lie far beyond the head, behind metadata segments.
        return JpegSize(stream, size);
    }
    if (length >= 26 && StartsWith(head, "BM", 2) && Contains(kBmpHeaders, LittleEndian32(head.data() + 14))) {
        if (LittleEndian32(head.data() + 14) == kBmpCoreHeader) {
            size = {LittleEndian16(head.data() + 18), LittleEndian16(head.data() + 20)};
        } else {
            // A BMP stored top row first gives its height as a negative number.
            const auto width = static_cast<std::int32_t>(LittleEndian32(head.data() + 18));
            const auto height = static_cast<std::int32_t>(LittleEndian32(head.data() + 22));
            // Widened before std::abs because -2147483648 has no positive 32-bit counterpart.
            size = {static_cast<unsigned int>(std::abs(static_cast<long long>(width))),
                    static_cast<unsigned int>(std::abs(static_cast<long long>(height)))};
        }
        return true;
    }
    if (length >= 10 && StartsWith(head, "GIF8", 4)) {
        size = {LittleEndian16(head.data() + 6), LittleEndian16(head.data() + 8)};
        return true;
    }
    if (length >= 22 && StartsWith(head, "8BPS", 4)) {
        // PSD stores the height, at 14, before the width, at 18.
        size = {BigEndian32(head.data() + 18), BigEndian32(head.data() + 14)};
        return true;
    }
    if (length >= 18 && head[1] <= 1 && Contains(kTgaImageTypes, head[2])) {
        size = {LittleEndian16(head.data() + 12), LittleEndian16(head.data() + 14)};
        return true;
    }
    return false;
}

}  // namespace

unsigned int ImageFile::MaxSide() { return std::min(kMaxSide, sf::Texture::getMaximumSize()); }

bool ImageFile::FitsWithin(sf::Vector2u size, unsigned int most, std::string& why) {
    // A side equal to `most` passes: with 8192, 8192 fits and 8193 does not.
    if (size.x > most || size.y > most) {
        why = ": the picture is " + std::to_string(size.x) + " x " + std::to_string(size.y) +
              " pixels, and no side may be more than " + std::to_string(most);
        return false;
    }
    return true;
}

bool ImageFile::Open(const std::string& path, std::string& why) {
    return Open(path, why, MaxSide());
}

bool ImageFile::Open(const std::string& path, std::string& why, unsigned int most) {
    // Cleared first, so a failed Open does not leave the previous picture's size behind.
    size = {};
    if (!file.Open(path)) {
        why = file.Why();
        return false;
    }
    Head head{};
    const sf::Int64 length = file.read(head.data(), static_cast<sf::Int64>(head.size()));
    // The sign is tested before the cast: a read error of -1 would become a huge count and pass
    // every length check.
    if (length < 0 || !HeaderSize(head, static_cast<std::size_t>(length), file, size)) {
        why = ": not a picture whose size can be read (PNG, JPEG, BMP, GIF, PSD or TGA)";
        return false;
    }
    return FitsWithin(size, most, why);
}

// The header read moved the position, and the decoder must start at the first byte.
bool ImageFile::Decode(sf::Image& image) { return file.seek(0) == 0 && image.loadFromStream(file); }
