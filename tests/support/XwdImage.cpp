/*
 * Loads the whole dump into memory, decodes its header and copies the pixels into RGBA order. The
 * header numbers are big-endian whatever the machine, while the byte order of the pixels is itself
 * a header field. The image is written only at the end, so a refused file leaves the caller's
 * image as it was.
 */
#include "support/XwdImage.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Header fields, each a 32-bit big-endian number, by position.
enum HeaderField {
    kHeaderSize = 0,
    kPixmapWidth = 4,
    kPixmapHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kColorCount = 19,
    kHeaderFieldCount = 25,
};
const std::size_t kColorEntrySize = 12;
const std::uint32_t kLeastSignificantFirst = 0;

// Needs four bytes from `at` on. Each is widened before its shift, as a promoted int could
// overflow at 24 bits: 0, 0, 1, 4 gives 260.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           std::uint32_t(bytes[at + 3]);
}

}  // namespace

bool ReadXwdImage(const std::string& path, sf::Image& image) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file reads as no bytes and is refused here too; the fields need 25 * 4 = 100
    // bytes.
    if (bytes.size() < kHeaderFieldCount * 4) {
        return false;
    }
    std::array<std::uint32_t, kHeaderFieldCount> header{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        header[i] = BigEndian(bytes, i * 4);
    }
    const std::uint32_t width = header[kPixmapWidth];
    const std::uint32_t height = header[kPixmapHeight];
    // The colour table lies between header and pixels: a 160-byte header with 256 colours puts the
    // pixels at 160 + 256 * 12 = 3232.
    const std::size_t pixelStart = header[kHeaderSize] + header[kColorCount] * kColorEntrySize;
    if (header[kBitsPerPixel] != 32 || pixelStart + std::size_t(header[kBytesPerLine]) * height > bytes.size()) {
        return false;
    }
    const bool lowByteFirst = header[kByteOrder] == kLeastSignificantFirst;
    std::vector<sf::Uint8> rgba(std::size_t(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Steps by the stored line length, which may exceed width * 4 where lines are padded.
        const unsigned char* row = &bytes[pixelStart + std::size_t(y) * header[kBytesPerLine]];
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* pixel = row + std::size_t(x) * 4;
            sf::Uint8* out = &rgba[(std::size_t(y) * width + x) * 4];
            // Low byte first, a pixel lies as blue, green, red, unused; otherwise as unused, red,
            // green, blue.
            out[0] = lowByteFirst ? pixel[2] : pixel[1];
            out[1] = lowByteFirst ? pixel[1] : pixel[2];
            out[2] = lowByteFirst ? pixel[0] : pixel[3];
            out[3] = 255;
        }
    }
    image.create(width, height, rgba.data());
    return true;
}
