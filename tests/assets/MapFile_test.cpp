/*
 * Checks two steps of reading a map from disk. ReadTextFile loads a whole file into memory, within
 * a size limit and only if it is a regular file. ReadTilesetFiles completes the tilesets that
 * point to a file of their own. The files are written below the temporary tree's root but read
 * through "../assets/", so the working directory must lie directly below that root.
 */
#include "assets/MapFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempGameTree.h"

namespace fs = std::filesystem;

namespace {

struct TextFileCase {
    const char* behaviour;
    std::string path;
    // The largest accepted size in bytes, not counting the closing NUL: the 6 bytes of "<map/>"
    // pass with a limit of 6 and are too large for 5.
    std::size_t limit;
    TextFile result;
    // Filled only for things that are not regular files; a missing or oversized file leaves it
    // empty.
    std::string why;
};

TEST(MapFile, ReadsAWholeRegularFileWithinItsLimit) {
    TempGameTree tree;
    tree.WriteFile("assets/Maps/map.tmx", "<map/>");
    fs::create_directories(tree.root() / "assets" / "Maps" / "folder.tmx");
    // The target is relative to the link's own directory, so it points to the map beside it.
    fs::create_symlink("map.tmx", tree.root() / "assets" / "Maps" / "link.tmx");
    ASSERT_EQ(mkfifo((tree.root() / "assets" / "Maps" / "fifo.tmx").c_str(), 0644), 0);
    const std::string notRegular = ": not a regular file";
    const std::vector<TextFileCase> cases = {
        {"a file within the limit", "../assets/Maps/map.tmx", 100, TextFile::Read, ""},
        {"a file exactly at the limit", "../assets/Maps/map.tmx", 6, TextFile::Read, ""},
        {"a file one byte past the limit", "../assets/Maps/map.tmx", 5, TextFile::TooLarge, ""},
        {"a link to a regular file", "../assets/Maps/link.tmx", 100, TextFile::Read, ""},
        {"a file that is not there", "../assets/Maps/absent.tmx", 100, TextFile::Unopened, ""},
        {"a directory", "../assets/Maps/folder.tmx", 100, TextFile::Unopened, notRegular},
        // Opening a FIFO for reading would wait for a writer for good.
        {"a FIFO nobody writes to", "../assets/Maps/fifo.tmx", 100, TextFile::Unopened, notRegular},
        // Reading it would never end.
        {"a device", "/dev/zero", 100, TextFile::Unopened, notRegular},
    };
    for (const TextFileCase& read : cases) {
        SCOPED_TRACE(read.behaviour);
        std::vector<char> text;
        std::string why;
        EXPECT_EQ(ReadTextFile(read.path, read.limit, text, why), read.result);
        EXPECT_EQ(why, read.why);
        if (read.result == TextFile::Read) {
            // Reading the buffer as a C string relies on the closing NUL; the size of 7 confirms
            // that it is counted after the 6 bytes of text.
            EXPECT_EQ(std::string(text.data()), "<map/>");
            EXPECT_EQ(text.size(), 7u) << "the text ends in one NUL";
        }
    }
}

struct TilesetFileCase {
    const char* behaviour;
    // `source` is relative to the maps folder and `image` to the tileset file, while
    // `imageFromMaps` is the same image seen from the maps folder. For example, "../set.png" named
    // in "sets/set.tsx" becomes "sets/../set.png", which tidies to "set.png".
    std::string source;
    std::string image;
    std::string imageFromMaps;
};

TEST(MapFile, ATilesetFilesImageIsFoundFromTheTilesetFile) {
    TempGameTree tree;
    const std::vector<TilesetFileCase> cases = {
        {"beside the map", "set.tsx", "set.png", "set.png"},
        {"in a directory of its own", "../Tilesets/set.tsx", "images/set.png", "../Tilesets/images/set.png"},
        {"an image climbing back to the maps", "sets/set.tsx", "../set.png", "set.png"},
    };
    for (const TilesetFileCase& file : cases) {
        SCOPED_TRACE(file.behaviour);
        tree.WriteFile((fs::path("assets/Maps") / file.source).string(),
                       "<tileset name=\"Set\" tilewidth=\"8\" tileheight=\"4\" margin=\"1\"><image source=\"" +
                           file.image + "\"/></tileset>");
        TileMap map;
        // Has no `source`, so there is no file to read for it, and its image path must come
        // through unchanged.
        Tileset embedded;
        embedded.firstGid = 1;
        embedded.name = "inside";
        embedded.imageSource = "inside.png";
        Tileset external;
        external.firstGid = 5;
        external.source = file.source;
        map.tilesets = {embedded, external};
        std::string error;
        ASSERT_TRUE(ReadTilesetFiles(map, "../assets/", "../assets/Maps/", error)) << error;
        EXPECT_EQ(map.tilesets[0].imageSource, "inside.png");
        const Tileset& read = map.tilesets[1];
        // The tileset file does not give a first number; the 5 comes from the map and must survive
        // the reading.
        EXPECT_EQ(read.firstGid, 5);
        EXPECT_EQ(read.name, "Set");
        EXPECT_EQ(read.tileWidth, 8);
        EXPECT_EQ(read.tileHeight, 4);
        EXPECT_EQ(read.margin, 1);
        EXPECT_EQ(read.imageSource, file.imageFromMaps);
    }
}

}  // namespace
