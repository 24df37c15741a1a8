/*
 * Encodes an image as a PNG whose pixel data is stored without compression, and writes it to disk.
 * Rows lays the pixels out with a filter byte per row, Stored wraps them in a zlib stream, and
 * AppendChunk frames each part with its length and checksum. StoredPngBytes joins the parts in the
 * order the format requires, header first and end marker last. SaveStoredPng reports an empty
 * picture or a failed write by returning false, while a zlib failure leaves as an exception.
 */
#include "StoredPng.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <system_error>

namespace {

const char kSignature[] = "\x89PNG\r\n\x1A\n";
const unsigned char kBitDepth = 8;
const unsigned char kRgbaColourType = 6;
const std::size_t kBytesPerPixel = 4;
// Each row of the stream starts with its filter; 0 leaves the row as it is.
const char kNoFilter = 0;

void AppendBigEndian32(std::string& out, std::uint32_t value) {
    // The highest byte goes first, as PNG requires: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// A chunk: its data's length, its type, the data and the check of type and data.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below also covers the four type
    // letters.
    AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    // The inner crc32 call with a null buffer returns the starting value for the checksum.
    AppendBigEndian32(out, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(typed.size()))));
}

std::string Header(sf::Vector2u size) {
    std::string header;
    AppendBigEndian32(header, size.x);
    AppendBigEndian32(header, size.y);
    // Bit depth, colour type, then the standard compression, filtering and no interlacing.
    header += static_cast<char>(kBitDepth);
    header += static_cast<char>(kRgbaColourType);
    header += std::string(3, '\0');
    return header;
}

std::string Rows(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const std::size_t rowBytes = size.x * kBytesPerPixel;
    const auto* pixels = reinterpret_cast<const char*>(image.getPixelsPtr());
    std::string rows;
    // A 2 by 2 image takes 2 * (8 + 1) = 18 bytes.
    rows.reserve(size.y * (rowBytes + 1));
    for (std::size_t y = 0; y < size.y; ++y) {
        rows += kNoFilter;
        rows.append(pixels + y * rowBytes, rowBytes);
    }
    return rows;
}

std::string Stored(const std::string& rows) {
    // This is an upper limit for the buffer; compress2 then replaces length with the size it used.
    uLongf length = compressBound(static_cast<uLong>(rows.size()));
    std::string stream(length, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
                                 reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                                 Z_NO_COMPRESSION);
    if (result != Z_OK) {
        throw std::system_error(result, std::generic_category(), "zlib could not store the rows");
    }
    // Without this cut, unused zero bytes would follow the stream into the chunk.
    stream.resize(length);
    return stream;
}

}  // namespace

std::string StoredPngBytes(const sf::Image& image) {
    // The array ends in a terminating zero that is not part of the signature, hence the - 1.
    std::string png(kSignature, sizeof kSignature - 1);
    AppendChunk(png, "IHDR", Header(image.getSize()));
    AppendChunk(png, "IDAT", Stored(Rows(image)));
    AppendChunk(png, "IEND", "");
    return png;
}

bool SaveStoredPng(const sf::Image& image, const std::filesystem::path& file) {
    std::error_code ignored;  // a directory that cannot be made shows as a failed save
    std::filesystem::create_directories(file.parent_path(), ignored);
    // A PNG has at least one pixel.
    if (image.getSize().x == 0 || image.getSize().y == 0) {
        std::cerr << "cannot write " << file.string() << ": the picture is empty\n";
        return false;
    }
    // The bytes are complete before the file is opened and truncated, so an exception while
    // encoding leaves an existing file as it was.
    const std::string bytes = StoredPngBytes(image);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Flushing inside the test brings out errors on buffered data before success is reported.
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::cerr << "cannot write " << file.string() << "\n";
        return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
}
