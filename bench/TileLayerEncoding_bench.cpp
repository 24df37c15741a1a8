// Reading one full arena layer (240 x 135 cells: 8-pixel tiles over 1920 x
// 1080) in the encodings Tiled writes, side by side. Read the ratios.

#include <benchmark/benchmark.h>

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/TileMapReader.h"

namespace {

// These two sizes set both the number of cells made and the width and height written into the map,
// so header and data agree: 240 x 135 is 32,400 cells, or 129,600 bytes before any encoding.
const int kWidth = 240;
const int kHeight = 135;
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A floor of a few tiles with walls and some flipped tiles, like a drawn arena.
std::vector<std::uint32_t> Cells() {
    std::vector<std::uint32_t> cells;
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const bool wall = row == 0 || column == 0 || row == kHeight - 1 || column == kWidth - 1;
            // Floor tiles run from 1 to 5, never 0, which Tiled reads as an empty cell. Row 1,
            // column 2 gives (7 + 6) % 5 = 3, so tile 4.
            const std::uint32_t tile = wall ? 17u : 1u + static_cast<std::uint32_t>((row * 7 + column * 3) % 5);
            // The top bit is Tiled's horizontal flip flag. Row 0, column 0 is a flipped wall, 17 +
            // 2147483648 = 2147483665.
            cells.push_back((row + column) % 11 == 0 ? tile | 0x80000000u : tile);
        }
    }
    return cells;
}

// Shifting puts the lowest byte first on any machine, the order Tiled's binary layers use:
// 0x80000011 becomes 11 00 00 80.
std::vector<unsigned char> Bytes(const std::vector<std::uint32_t>& cells) {
    std::vector<unsigned char> bytes;
    for (const std::uint32_t cell : cells) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(cell >> shift));
        }
    }
    return bytes;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, read out as four 6-bit indexes into kBase64; bytes past the
        // end count as zero.
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                    (i + 2 < bytes.size() ? bytes[i + 2] : 0u);
        text += kBase64[group >> 18 & 63];
        text += kBase64[group >> 12 & 63];
        // A short last group is padded to four characters: the single byte 0x11 becomes "EQ==".
        text += i + 1 < bytes.size() ? kBase64[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kBase64[group & 63] : '=';
    }
    return text;
}

std::vector<unsigned char> Zlib(const std::vector<unsigned char>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> packed(size);
    // `size` goes in as the room available and comes out as the length written, which the resize
    // then cuts to.
    compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
    packed.resize(size);
    return packed;
}

std::vector<unsigned char> Zstd(const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> packed(ZSTD_compressBound(bytes.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3));
    return packed;
}

// `dataAttributes` is joined straight onto "<data", so it must begin with a space.
std::string Map(const std::string& dataAttributes, const std::string& data) {
    return "<map orientation=\"orthogonal\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
           std::to_string(kHeight) + "\" tilewidth=\"8\" tileheight=\"8\">\n <layer name=\"Background\" width=\"" +
           std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\">\n  <data" + dataAttributes +
           ">\n" + data + "\n</data>\n </layer>\n</map>\n";
}

std::string CsvMap() {
    std::string data;
    for (const std::uint32_t cell : Cells()) {
        data += std::to_string(cell) + ",";
    }
    data.pop_back();
    return Map(" encoding=\"csv\"", data);
}

void ReadMap(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // Each pass parses its own zero-terminated copy, and making that copy is part of the
        // measured time.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        std::string error;
        auto map = ParseTileMap(buffer.data(), error);
        if (!map) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(map);
    }
    state.counters["file bytes"] = static_cast<double>(text.size());
}

// The map text is an argument, built before the timing loop starts, so encoding and compression
// cost nothing in the figures.
void BM_ReadLayerCsv(benchmark::State& state) { ReadMap(state, CsvMap()); }
void BM_ReadLayerBase64(benchmark::State& state) {
    ReadMap(state, Map(" encoding=\"base64\"", Base64(Bytes(Cells()))));
}
void BM_ReadLayerBase64Zlib(benchmark::State& state) {
    ReadMap(state, Map(" encoding=\"base64\" compression=\"zlib\"", Base64(Zlib(Bytes(Cells())))));
}
void BM_ReadLayerBase64Zstd(benchmark::State& state) {
    ReadMap(state, Map(" encoding=\"base64\" compression=\"zstd\"", Base64(Zstd(Bytes(Cells())))));
}

BENCHMARK(BM_ReadLayerCsv);
BENCHMARK(BM_ReadLayerBase64);
BENCHMARK(BM_ReadLayerBase64Zlib);
BENCHMARK(BM_ReadLayerBase64Zstd);

}  // namespace
