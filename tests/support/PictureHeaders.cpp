/*
 * Assembles a PNG from its signature and two chunks. AppendChunk writes length, type, data and
 * checksum, with the numbers going through AppendBigEndian.
 */
#include "support/PictureHeaders.h"

#include <zlib.h>

#include <cstdint>

namespace {

void AppendBigEndian(std::string& bytes, std::uint32_t value) {
    // Highest byte first, as PNG requires: 960 is 0x3C0 and becomes 00 00 03 C0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void AppendChunk(std::string& png, const std::string& type, const std::string& data) {
    // The length counts the data alone, while the CRC covers type and data together.
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    AppendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string PngHeader(unsigned int width, unsigned int height) {
    const int kBitDepth = 8;
    const int kRgba = 6;
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // With the two 4-byte sizes these five bytes make the 13 that IHDR must hold.
    header += {static_cast<char>(kBitDepth), static_cast<char>(kRgba), 0, 0, 0};
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IEND", "");
    return png;
}
