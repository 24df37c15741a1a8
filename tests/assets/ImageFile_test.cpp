/*
 * Checks the two steps of ImageFile: Open finds a picture's size from its header and refuses files
 * that are too large or unreadable, and Decode then produces pixels of that size. Some pictures
 * are saved by SFML; others are headers put together byte by byte, so that they can claim sizes or
 * variants without any real pixels behind them. The tests compare the reason text as well as the
 * verdict, because callers get both from Open.
 */
#include "assets/ImageFile.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/PictureHeaders.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"

namespace fs = std::filesystem;

// The graphics card's texture limit needs an OpenGL context: each test uses a private display.
namespace {

// 258 is 0x0102: a side read in the wrong byte order comes out as 513 (or far more).
const unsigned int kWidth = 258;
// Different from the width, so swapped sides show too. In the wrong byte order, 3 in two bytes
// reads as 768.
const unsigned int kHeight = 3;

// Lowest byte first: 258 in two bytes becomes 02 01. Bits above the requested number of bytes are
// dropped.
std::string LittleEndian(std::uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return text;
}

// Highest byte first: 258 in four bytes becomes 00 00 01 02.
std::string BigEndian(std::uint32_t value, int bytes) {
    std::string text;
    for (int i = bytes - 1; i >= 0; --i) {
        text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return text;
}

// The count is passed explicitly because a string built from a literal of NULs would end at the
// first one.
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// BITMAPFILEHEADER then the start of an info header of `headerSize` bytes.
std::string BmpHeader(std::uint32_t headerSize, std::int32_t width, std::int32_t height) {
    // Two letters and twelve zeros make up the 14 bytes of the file header; the next field, the
    // info header's own size, tells a reader which layout follows.
    std::string bmp = "BM" + Zeros(12) + LittleEndian(headerSize, 4);
    // The 12-byte header stores its sides in 16 bits each, the later ones in 32 bits.
    if (headerSize == 12) {
        return bmp + LittleEndian(static_cast<std::uint32_t>(width), 2) +
               LittleEndian(static_cast<std::uint32_t>(height), 2) + Zeros(8);
    }
    // The cast keeps the bits of a negative height, which marks rows stored from the top: -3 is
    // written as FD FF FF FF.
    return bmp + LittleEndian(static_cast<std::uint32_t>(width), 4) + LittleEndian(static_cast<std::uint32_t>(height), 4) +
           Zeros(28);
}

std::string GifHeader(unsigned int width, unsigned int height) {
    return "GIF89a" + LittleEndian(width, 2) + LittleEndian(height, 2) + Zeros(20);
}

// Here the height comes before the width, and both take four bytes, so a side can be claimed up to
// 4294967295.
std::string PsdHeader(unsigned int width, unsigned int height) {
    return "8BPS" + BigEndian(1, 2) + Zeros(6) + BigEndian(3, 2) + BigEndian(height, 4) + BigEndian(width, 4) +
           Zeros(10);
}

// Start of image, an application segment, then the frame: the size comes after other segments.
std::string JpegHeader(unsigned int width, unsigned int height) {
    // A segment's length counts its own two bytes: 2 for the length, 4 for "Exif" and 4 zeros make
    // 10. A reader that skips by this number lands on the frame marker FF C2, where the height
    // again comes before the width.
    return "\xFF\xD8" "\xFF\xE1" + BigEndian(10, 2) + "Exif" + Zeros(4) + "\xFF\xC2" + BigEndian(17, 2) + "\x08" +
           BigEndian(height, 2) + BigEndian(width, 2) + Zeros(20);
}

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override { UsePrivateDisplay(); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        tree.WriteFile(name, bytes);
        return (tree.root() / name).string();
    }

    // SFML picks the format from the extension of `name`. One colour is enough, because these
    // tests compare sizes and not pixels.
    std::string Save(const std::string& name, unsigned int width, unsigned int height) const {
        sf::Image image;
        image.create(width, height, sf::Color(10, 20, 30));
        const std::string path = (tree.root() / name).string();
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }

    TempGameTree tree;
};

struct SizeCase {
    const char* behaviour;
    std::string path;
    sf::Vector2u size;
};

TEST_F(ImageFileTest, ReadsThePictureSizeFromTheHeaderOfEveryFormatTheDecoderTakes) {
    const sf::Vector2u size(kWidth, kHeight);
    // The handmade headers cover what saving does not: a frame behind another segment, a negative
    // height that must read as 3, the 12-byte BMP header, and a name that contradicts the content.
    const std::vector<SizeCase> cases = {
        {"a PNG as saved", Save("a.png", kWidth, kHeight), size},
        {"a BMP as saved", Save("a.bmp", kWidth, kHeight), size},
        {"a TGA as saved", Save("a.tga", kWidth, kHeight), size},
        {"a JPEG as saved", Save("a.jpg", kWidth, kHeight), size},
        {"a JPEG whose frame follows an Exif segment", Write("b.jpg", JpegHeader(kWidth, kHeight)), size},
        {"a GIF", Write("a.gif", GifHeader(kWidth, kHeight)), size},
        {"a PSD", Write("a.psd", PsdHeader(kWidth, kHeight)), size},
        {"a BMP stored top row first", Write("b.bmp", BmpHeader(40, kWidth, -static_cast<int>(kHeight))), size},
        {"a BMP of the oldest kind", Write("c.bmp", BmpHeader(12, kWidth, kHeight)), size},
        {"a PNG whose name says JPEG: the content counts", Write("png.jpg", PngHeader(kWidth, kHeight)), size},
    };
    for (const SizeCase& read : cases) {
        SCOPED_TRACE(read.behaviour);
        ImageFile file;
        std::string why;
        ASSERT_TRUE(file.Open(read.path, why)) << why;
        EXPECT_EQ(file.Size(), read.size);
    }
}

TEST_F(ImageFileTest, APictureWithinTheLimitsDecodesToTheSizeItsHeaderGave) {
    for (const char* name : {"a.png", "a.bmp", "a.tga", "a.jpg"}) {
        SCOPED_TRACE(name);
        ImageFile file;
        std::string why;
        ASSERT_TRUE(file.Open(Save(name, kWidth, kHeight), why)) << why;
        sf::Image image;
        ASSERT_TRUE(file.Decode(image));
        // Two separate readings of the same file are compared: the size Open found in the header
        // and the size of the decoded pixels.
        EXPECT_EQ(image.getSize(), file.Size());
    }
}

struct LimitCase {
    const char* behaviour;
    std::string path;
    // The exact text Open must leave. In the side limit test an empty text means that the file is
    // accepted; in the test for unreadable files it means a refusal without a reason.
    std::string why;
};

TEST_F(ImageFileTest, RefusesAPictureBeyondTheSideLimitBeforeDecodingIt) {
    // The messages below quote 8192, which holds only if the card can take textures that large, so
    // a smaller card stops the test before it compares them.
    ASSERT_GE(sf::Texture::getMaximumSize(), ImageFile::kMaxSide) << "the test needs a card that takes 8192";
    EXPECT_EQ(ImageFile::MaxSide(), 8192u);
    const std::string limit = " pixels, and no side may be more than 8192";
    // These files are bare headers, so accepting 8192 x 8192 shows that Open does not need the
    // pixels. The two extremes check the arithmetic: 4294967295 must not turn into -1, and the
    // height -2147483648 has no positive counterpart in 32 signed bits, yet must be reported as
    // 2147483648.
    const std::vector<LimitCase> cases = {
        {"a side at the limit", Write("wide.png", PngHeader(8192, 8192)), ""},
        {"a width one past it", Write("wider.png", PngHeader(8193, 1)), ": the picture is 8193 x 1" + limit},
        {"a height one past it", Write("higher.png", PngHeader(1, 8193)), ": the picture is 1 x 8193" + limit},
        // The 48 KB file decoded to 3.2 GB before it was refused.
        {"20000 x 20000 pixels", Write("bomb.png", PngHeader(20000, 20000)), ": the picture is 20000 x 20000" + limit},
        {"a GIF past the limit", Write("wide.gif", GifHeader(9000, 2)), ": the picture is 9000 x 2" + limit},
        {"a PSD of the most a header can claim", Write("huge.psd", PsdHeader(4294967295u, 4294967295u)),
         ": the picture is 4294967295 x 4294967295" + limit},
        {"a BMP of the most negative height", Write("deep.bmp", BmpHeader(40, 1, INT32_MIN)),
         ": the picture is 1 x 2147483648" + limit},
    };
    for (const LimitCase& limitCase : cases) {
        SCOPED_TRACE(limitCase.behaviour);
        ImageFile file;
        std::string why;
        EXPECT_EQ(file.Open(limitCase.path, why), limitCase.why.empty());
        EXPECT_EQ(why, limitCase.why);
    }
}

TEST_F(ImageFileTest, APictureAtTheSideLimitIsDecoded) {
    ImageFile file;
    std::string why;
    // One row keeps the picture small, 32768 bytes of pixels, while its width is exactly the
    // largest allowed.
    ASSERT_TRUE(file.Open(Save("strip.png", 8192, 1), why)) << why;
    sf::Image image;
    ASSERT_TRUE(file.Decode(image));
    EXPECT_EQ(image.getSize(), sf::Vector2u(8192, 1));
}

TEST_F(ImageFileTest, RefusesWhatIsNoPictureWhoseSizeCanBeRead) {
    const std::string unreadable = ": not a picture whose size can be read (PNG, JPEG, BMP, GIF, PSD or TGA)";
    // The name looks like a picture's, so only the kind of file can give it away.
    fs::create_directories(tree.root() / "folder.png");
    // The cuts fall inside a field on purpose. Twenty bytes of a PNG end after the width, before
    // the height. Twelve bytes of the JPEG end inside the first segment, which announces 10 bytes
    // after its marker when only 8 are left.
    const std::vector<LimitCase> cases = {
        {"text", Write("text.png", "this is not a picture at all, it is text"), unreadable},
        {"an empty file", Write("empty.png", ""), unreadable},
        {"a PNG cut inside its header", Write("cut.png", PngHeader(16, 16).substr(0, 20)), unreadable},
        {"a JPEG without a frame", Write("frameless.jpg", "\xFF\xD8\xFF\xD9"), unreadable},
        {"a JPEG whose segments run past its end", Write("cut.jpg", JpegHeader(16, 16).substr(0, 12)), unreadable},
        {"a BMP with a header size no decoder knows", Write("odd.bmp", BmpHeader(20, 16, 16)), unreadable},
        {"nothing there", (tree.root() / "absent.png").string(), ""},
        {"a directory", (tree.root() / "folder.png").string(), ": not a regular file"},
    };
    for (const LimitCase& refusal : cases) {
        SCOPED_TRACE(refusal.behaviour);
        ImageFile file;
        // Filled beforehand because the missing file expects an empty reason: Open has to clear
        // the text even when it has nothing to say.
        std::string why = "unchanged";
        EXPECT_FALSE(file.Open(refusal.path, why));
        EXPECT_EQ(why, refusal.why);
    }
}

}  // namespace
