/*
 * Checks Base64 decoding and the size-bounded unpacking of tile data. The Base64 table feeds
 * DecodeBase64 text and compares both its verdict and its bytes. The decompression tests pack
 * known bytes with zlib and zstd themselves, then hand the result to Decompress with the byte
 * count the layer needs, so no packed fixture has to be stored. Each loop names its case in a
 * trace, which a failure then prints.
 */
#include "assets/TileData.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <string>
#include <vector>

namespace {

struct Base64Case {
    const char* behaviour;
    const char* text;
    bool valid;
    std::vector<unsigned char> bytes;
};

// Valid cases must give exact bytes: "AQID" holds the values 0, 16, 8 and 3, whose 24 bits regroup
// into the bytes 1, 2, 3. "AR==" is refused because its second symbol is 17, and the low four bits
// that belong to no byte are 0001 instead of zero.
TEST(TileData, DecodesBase64AsTiledWritesItAndRefusesAnythingElse) {
    const std::vector<Base64Case> cases = {
        {"four whole symbols", "AQID", true, {1, 2, 3}},
        {"one padding symbol", "AQI=", true, {1, 2}},
        {"two padding symbols", "AQ==", true, {1}},
        {"white space around and inside, as Tiled indents it", "\n   AQ\tID\r\n  ", true, {1, 2, 3}},
        {"nothing", "", true, {}},
        {"the last symbols of the alphabet", "+/+/", true, {0xFB, 0xFF, 0xBF}},
        {"a symbol outside the alphabet", "AQ-D", false, {}},
        {"a group cut short", "AQI", false, {}},
        {"three padding symbols", "A===", false, {}},
        {"a symbol after the padding", "AQ=D", false, {}},
        {"padding with stray bits set", "AR==", false, {}},
    };
    for (const Base64Case& decode : cases) {
        SCOPED_TRACE(decode.behaviour);
        std::vector<unsigned char> bytes;
        ASSERT_EQ(DecodeBase64(decode.text, bytes), decode.valid);
        // The output after a refusal is left unchecked, so callers get no promise about it.
        if (decode.valid) {
            EXPECT_EQ(bytes, decode.bytes);
        }
    }
}

std::vector<unsigned char> Zlib(const std::vector<unsigned char>& bytes) {
    // The variable goes in as the buffer's capacity and comes back as the length written, so the
    // resize below must follow the call.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    packed.resize(size);
    return packed;
}

std::vector<unsigned char> Zstd(const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> packed(ZSTD_compressBound(bytes.size()));
    const std::size_t size = ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 1);
    EXPECT_FALSE(ZSTD_isError(size));
    packed.resize(size);
    return packed;
}

// A few kilobytes that expand to 64 MB: the layer's size, not the stream, decides what is kept.
TEST(TileData, AStreamThatExpandsFarPastTheLayerIsRefusedWithoutHoldingWhatItExpandsTo) {
    const std::vector<unsigned char> zeros(std::size_t(64) << 20, 0);
    const std::size_t layerBytes = 24;
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> streams = {{"zlib", Zlib(zeros)},
                                                                                     {"zstd", Zstd(zeros)}};
    for (const auto& [compression, packed] : streams) {
        SCOPED_TRACE(compression);
        // Guards the fixture: the packed form must stay below one hundredth of 64 MB, or the case
        // would prove nothing about expansion.
        ASSERT_LT(packed.size(), zeros.size() / 100);
        std::vector<unsigned char> bytes;
        std::string error;
        EXPECT_FALSE(Decompress(compression, packed, layerBytes, bytes, error));
        EXPECT_EQ(error, "expands to more than the layer's 24 bytes");
        // Capacity counts memory held, not just bytes reported. One byte past the 24 is enough to
        // notice an overrun.
        EXPECT_LE(bytes.capacity(), layerBytes + 1);
    }
}

TEST(TileData, AnEmptyLayerTakesAnEmptyStream) {
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> streams = {{"zlib", Zlib({})},
                                                                                     {"zstd", Zstd({})}};
    for (const auto& [compression, packed] : streams) {
        SCOPED_TRACE(compression);
        std::vector<unsigned char> bytes;
        std::string error;
        EXPECT_TRUE(Decompress(compression, packed, 0, bytes, error)) << error;
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
