// The uncompressed PNGs the generator writes for the full-screen pictures:
// the image decoder reads back every pixel as painted, and the compressed
// stream holds stored blocks only, which is what makes them quick to decode.
#include "toolkit/StoredPng.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every pixel differs from its neighbours in each channel, alpha included, so
// swapped sides, rows, channels or a wrong row filter all show.
sf::Image Varied(unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 7 + y), static_cast<sf::Uint8>(y * 13 + x * 3),
                                           static_cast<sf::Uint8>(x ^ y), static_cast<sf::Uint8>(255 - x - 2 * y)));
        }
    }
    return image;
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// The data of every IDAT chunk, joined: the compressed stream.
std::string CompressedStream(const std::string& png) {
    std::string stream;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = BigEndian32(png, at);
        if (png.compare(at + 4, 4, "IDAT") == 0) {
            stream += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    return stream;
}

struct Blocks {
    bool allStored = true;
    std::size_t count = 0;
    std::size_t storedBytes = 0;
    bool endsWithChecksum = false;
};

// Walks the deflate blocks after the two-byte zlib header; a stored block is
// a header byte (last-block bit, type 0), its length and the length's complement.
Blocks WalkBlocks(const std::string& stream) {
    Blocks blocks;
    std::size_t at = 2;
    for (bool last = false; !last && at + 5 <= stream.size();) {
        const auto header = static_cast<unsigned char>(stream[at]);
        last = (header & 1) != 0;
        if (((header >> 1) & 3) != 0) {
            blocks.allStored = false;
            return blocks;
        }
        const auto length = static_cast<std::size_t>(static_cast<unsigned char>(stream[at + 1]) |
                                                     static_cast<unsigned char>(stream[at + 2]) << 8);
        const auto complement = static_cast<std::size_t>(static_cast<unsigned char>(stream[at + 3]) |
                                                         static_cast<unsigned char>(stream[at + 4]) << 8);
        blocks.allStored = blocks.allStored && (length ^ complement) == 0xFFFF;
        ++blocks.count;
        blocks.storedBytes += length;
        at += 5 + length;
    }
    blocks.endsWithChecksum = at + 4 == stream.size();
    return blocks;
}

TEST(StoredPng, ReadsBackAsPaintedAtEverySizeWithTheRowsStoredUncompressed) {
    struct Case {
        unsigned width;
        unsigned height;
    };
    // One pixel; one row and one column; past one stored block's 65535 bytes; the screens' size.
    for (const Case& c : {Case{1, 1}, Case{37, 1}, Case{1, 23}, Case{300, 70}, Case{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const sf::Image painted = Varied(c.width, c.height);
        const std::string png = StoredPngBytes(painted);

        sf::Image read;
        ASSERT_TRUE(read.loadFromMemory(png.data(), png.size()));
        ASSERT_EQ(read.getSize(), painted.getSize());
        EXPECT_EQ(std::memcmp(read.getPixelsPtr(), painted.getPixelsPtr(), std::size_t(c.width) * c.height * 4), 0);

        const Blocks blocks = WalkBlocks(CompressedStream(png));
        EXPECT_TRUE(blocks.allStored);
        EXPECT_TRUE(blocks.endsWithChecksum);
        // Every row: its filter byte and four bytes a pixel.
        EXPECT_EQ(blocks.storedBytes, std::size_t(c.height) * (std::size_t(c.width) * 4 + 1));
    }
}

class StoredPngFile : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(scratch); }
    void TearDown() override { fs::remove_all(scratch); }

    const fs::path scratch = fs::temp_directory_path() / ("tandrel-stored-png-" + std::to_string(::getpid()));
};

TEST_F(StoredPngFile, IsWrittenIntoADirectoryItMakesAndReadsBack) {
    const fs::path file = scratch / "Screens" / "picture.png";
    const sf::Image painted = Varied(5, 3);
    ASSERT_TRUE(SaveStoredPng(painted, file));
    sf::Image read;
    ASSERT_TRUE(read.loadFromFile(file.string()));
    EXPECT_EQ(std::memcmp(read.getPixelsPtr(), painted.getPixelsPtr(), 5 * 3 * 4), 0);
}

TEST_F(StoredPngFile, AnEmptyPictureOrADirectoryThatCannotBeMadeWritesNothingAndFails) {
    EXPECT_FALSE(SaveStoredPng(sf::Image(), scratch / "empty.png"));
    EXPECT_FALSE(fs::exists(scratch / "empty.png"));
    std::ofstream(scratch / "in-the-way") << "a file";
    EXPECT_FALSE(SaveStoredPng(Varied(2, 2), scratch / "in-the-way" / "picture.png"));
}

}  // namespace
