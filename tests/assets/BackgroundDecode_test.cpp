/*
 * Checks that a BackgroundDecode hands over the same picture, or the same reason for having none,
 * as opening and decoding the file with ImageFile in the calling thread. The tests write real and
 * broken pictures to a temporary tree, start decodes alone, deferred or as a list in turn, and
 * then take or drop them in various orders. The last test covers the side limit by itself, from
 * sizes alone.
 */
#include "assets/BackgroundDecode.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <memory>
#include <string>
#include <vector>

#include "assets/ImageFile.h"
#include "support/PictureHeaders.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"

namespace {

// The graphics card's limit is asked for as a picture is taken, which needs a display.
class BackgroundDecodeTest : public ::testing::Test {
protected:
    void SetUp() override { UsePrivateDisplay(); }

    // Stores the bytes unchanged, so a test can give broken content a picture's name, and returns
    // the full path because the decoders open files by path while the tree takes names relative to
    // its root.
    std::string Write(const std::string& name, const std::string& bytes) const {
        tree.WriteFile(name, bytes);
        return (tree.root() / name).string();
    }

    // Every pixel its own colour, so a picture decoded wrongly shows.
    std::string SavePattern(const std::string& name, unsigned int width, unsigned int height) const {
        sf::Image image;
        image.create(width, height);
        for (unsigned int y = 0; y < height; ++y) {
            for (unsigned int x = 0; x < width; ++x) {
                // Red holds the column and green the row, each cut to its low 8 bits, so the
                // colours repeat every 256 pixels: column 299 gets red 43, the same as column 43.
                image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 77));
            }
        }
        const std::string path = (tree.root() / name).string();
        // An EXPECT, because a failing ASSERT returns without a value, which a function returning
        // a string cannot do.
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }

    TempGameTree tree;
};

// What the main thread's own load gives for the same file.
struct Direct {
    // True only when the file was both opened and decoded; `image` is worth comparing only then.
    bool usable;
    std::string why;
    sf::Image image;
};

Direct DecodeHere(const std::string& path) {
    Direct direct;
    ImageFile file;
    // A file that Open refuses is never decoded. Decode takes no reason text, so for a file that
    // opens but does not decode, `why` stays as Open left it.
    direct.usable = file.Open(path, direct.why) && file.Decode(direct.image);
    return direct;
}

}  // namespace

TEST_F(BackgroundDecodeTest, HandsOverThePictureOrTheReasonExactlyAsLoadingItHereWould) {
    // The rows write their files while the table is being built, so everything is on disk before
    // the first decode starts.
    const struct {
        const char* behaviour;
        std::string path;
    } cases[] = {
        {"a PNG", SavePattern("a.png", 300, 7)},
        {"a BMP", SavePattern("a.bmp", 5, 260)},
        {"no such file", (tree.root() / "missing.png").string()},
        {"text", Write("text.png", "not a picture at all")},
        {"a header without pixels, which does not decode", Write("empty.png", PngHeader(16, 16))},
        {"past the side limit, refused unread", Write("bomb.png", PngHeader(20000, 20000))},
        {"one past the limit", Write("wider.png", PngHeader(ImageFile::kMaxSide + 1, 1))},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        paths.push_back(c.path);
    }
    // The same files again, decoded in turn on one thread.
    const std::vector<std::unique_ptr<BackgroundDecode>> inTurn = BackgroundDecode::InTurn(paths);
    // The loop below uses one index for both lists, so a shorter result has to stop the test here.
    ASSERT_EQ(inTurn.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(cases[i].behaviour);
        const Direct expected = DecodeHere(cases[i].path);
        // Started afresh for each file, while the decodes in `inTurn` were all requested before
        // the loop. Both kinds must agree with the direct load.
        BackgroundDecode alone(cases[i].path);
        for (BackgroundDecode* decode : {&alone, inTurn[i].get()}) {
            SCOPED_TRACE(decode == &alone ? "on a thread of its own" : "in turn");
            // Filled beforehand to show that Take replaces the text in every outcome: the direct
            // load began with an empty reason, so any of this left over makes the comparison fail.
            std::string why = "left from before";
            const sf::Image* image = decode->Take(why);
            EXPECT_EQ(image != nullptr, expected.usable);
            EXPECT_EQ(why, expected.why);
            // A picture on one side only has already been reported above, and there would be
            // nothing to compare it with.
            if (image && expected.usable) {
                // The size of `image` is used below to read the pixels of both pictures, so
                // unequal sizes must stop here or the read could run past the end of the smaller
                // one.
                ASSERT_EQ(image->getSize(), expected.image.getSize());
                const sf::Vector2u size = image->getSize();
                // SFML keeps four bytes per pixel, so the 300 x 7 picture is compared over 8400
                // bytes.
                const std::vector<sf::Uint8> seen(image->getPixelsPtr(), image->getPixelsPtr() + size.x * size.y * 4);
                const std::vector<sf::Uint8> wanted(expected.image.getPixelsPtr(),
                                                    expected.image.getPixelsPtr() + size.x * size.y * 4);
                EXPECT_EQ(seen, wanted);
            }
        }
    }
}

// Decodes in turn may be taken in any order, again, or not at all: one taken
// before its turn is decoded by the taker, and each is decoded once.
TEST_F(BackgroundDecodeTest, DecodesInTurnAreTakenInAnyOrderOrDroppedUntaken) {
    std::vector<std::string> paths;
    for (unsigned int i = 0; i < 6; ++i) {
        // Widths from 250 to 255 tell the six pictures apart, so one handed over in another's
        // place shows in its size.
        paths.push_back(SavePattern("turn" + std::to_string(i) + ".png", 250 + i, 120));
    }
    struct Case {
        const char* name;
        std::vector<std::size_t> taken;
        // Destroyed before the first Take. An index here must not appear in `taken` as well,
        // because its pointer is null afterwards. Indexes in neither list, such as 3 in the third
        // case, stay untaken until the whole vector is destroyed.
        std::vector<std::size_t> droppedFirst;
    };
    for (const Case& c : {Case{"in their order", {0, 1, 2, 3, 4, 5}, {}}, Case{"last first", {5, 4, 3, 2, 1, 0}, {}},
                          Case{"some dropped before any is taken", {4, 1}, {0, 5, 2}},
                          Case{"none taken", {}, {3, 0}}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<BackgroundDecode>> decodes = BackgroundDecode::InTurn(paths);
        ASSERT_EQ(decodes.size(), paths.size());
        for (const std::size_t dropped : c.droppedFirst) {
            decodes[dropped].reset();
        }
        for (const std::size_t i : c.taken) {
            // The second round asks the same decode again and must get the same picture with an
            // empty reason.
            for (int time = 0; time < 2; ++time) {
                std::string why = "left from before";
                const sf::Image* image = decodes[i]->Take(why);
                ASSERT_NE(image, nullptr) << i << why;
                EXPECT_EQ(why, "");
                EXPECT_EQ(image->getSize(), sf::Vector2u(250 + static_cast<unsigned int>(i), 120)) << i;
                // Column 249 is the last one of the narrowest picture and row 119 the last row of
                // them all, so the pixel exists in each, and both numbers are below 256, so the
                // colour has not wrapped round.
                EXPECT_EQ(image->getPixel(249, 119), sf::Color(249, 119, 77)) << i;
            }
        }
    }
}

TEST_F(BackgroundDecodeTest, NothingToDecodeInTurnGivesNoDecode) {
    EXPECT_TRUE(BackgroundDecode::InTurn({}).empty());
}

// With std::launch::deferred the work runs in the thread that first waits for the result. The file
// is replaced between construction and Take, so the outcome tells when it was read.
TEST_F(BackgroundDecodeTest, ADeferredDecodeIsDoneByTheThreadThatTakesIt) {
    const std::string path = SavePattern("later.png", 40, 30);
    BackgroundDecode decode(path, std::launch::deferred);
    // Gone before it is taken: a decode begun at once would most likely have read it already.
    tree.WriteFile("later.png", "no longer a picture");
    std::string why;
    EXPECT_EQ(decode.Take(why), nullptr);
    // The file holds text by now, so a direct load gives the very reason the late decode has to
    // report.
    EXPECT_EQ(why, DecodeHere(path).why);
}

TEST_F(BackgroundDecodeTest, SeveralDecodeAtOnceAndOneNeverTakenIsWaitedFor) {
    const std::string first = SavePattern("first.png", 640, 200);
    const std::string second = SavePattern("second.png", 200, 640);
    auto untaken = std::make_unique<BackgroundDecode>(first);
    BackgroundDecode other(second);
    // Destroys a decode that nobody took, perhaps while it is still running. The other one must
    // still deliver its picture afterwards.
    untaken.reset();
    std::string why;
    const sf::Image* image = other.Take(why);
    ASSERT_NE(image, nullptr) << why;
    EXPECT_EQ(image->getSize(), sf::Vector2u(200, 640));
    // Row 255 is the last one before green starts again from 0.
    EXPECT_EQ(image->getPixel(199, 255), sf::Color(199, 255, 77));
}

// Needs no fixture, since the limit is passed in and no file is opened. Each side is judged
// separately: 8192 x 8192 fits although it has over 67 million pixels, while 8193 x 1 does not. An
// empty size fits too.
TEST(ImageFileLimit, ASideUpToTheLimitFitsAndOnePastItIsRefusedWithItsSize) {
    const struct {
        sf::Vector2u size;
        bool fits;
    } cases[] = {{{8192, 8192}, true}, {{8193, 1}, false}, {{1, 8193}, false}, {{0, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
        std::string why;
        EXPECT_EQ(ImageFile::FitsWithin(c.size, 8192, why), c.fits);
        EXPECT_EQ(why, c.fits ? "" : ": the picture is " + std::to_string(c.size.x) + " x " +
                                         std::to_string(c.size.y) + " pixels, and no side may be more than 8192");
    }
}
