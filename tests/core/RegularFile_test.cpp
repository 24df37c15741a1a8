/*
 * Checks a file reader that opens regular files, also through links, and refuses other things
 * without blocking. Open decides the outcome: after a refusal Why may hold a reason, and getSize
 * answers -1. After a success the file can be read in parts from a moving position, or whole with
 * ReadAll wherever that position is. The tests build their files in a temporary tree, and one
 * object can be opened more than once.
 */
#include "core/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "support/TempGameTree.h"

namespace fs = std::filesystem;

namespace {

TEST(RegularFile, ReadsARegularFileWholeOrInPartsAndSeeksInIt) {
    TempGameTree tree;
    tree.WriteFile("data.txt", "0123456789");
    fs::create_symlink("data.txt", tree.root() / "link.txt");
    for (const char* name : {"data.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        RegularFile file;
        ASSERT_TRUE(file.Open((tree.root() / name).string()));
        EXPECT_EQ(file.Why(), "");
        EXPECT_EQ(file.getSize(), 10);
        char part[4] = {};
        // Skipping six of the ten bytes makes the read of four end exactly at the end, so tell
        // gives 10 and the next read gives 0, not -1.
        EXPECT_EQ(file.seek(6), 6);
        EXPECT_EQ(file.read(part, 4), 4);
        EXPECT_EQ(std::string(part, 4), "6789");
        EXPECT_EQ(file.tell(), 10);
        EXPECT_EQ(file.read(part, 4), 0) << "nothing is left";
        std::vector<char> whole;
        ASSERT_TRUE(file.ReadAll(whole)) << "from the start, wherever the last read stopped";
        EXPECT_EQ(std::string(whole.begin(), whole.end()), "0123456789");
    }
}

TEST(RegularFile, AnEmptyFileIsReadAsNothing) {
    TempGameTree tree;
    tree.WriteFile("empty.txt", "");
    RegularFile file;
    ASSERT_TRUE(file.Open((tree.root() / "empty.txt").string()));
    // Starts with a byte in it, to show that ReadAll empties the buffer and doesn't merely add
    // nothing to it.
    std::vector<char> whole{'x'};
    ASSERT_TRUE(file.ReadAll(whole));
    EXPECT_TRUE(whole.empty());
}

struct RefusalCase {
    const char* behaviour;
    std::string path;
    // What Why must return: empty where the path leads to no file at all, the fixed text where
    // something is there but of the wrong kind.
    std::string why;
};

TEST(RegularFile, RefusesAnythingButARegularFileSayingWhy) {
    TempGameTree tree;
    fs::create_directories(tree.root() / "folder");
    tree.WriteFile("data.txt", "x");
    fs::create_symlink("/dev/zero", tree.root() / "zero-link");
    const std::string notRegular = ": not a regular file";
    const std::vector<RefusalCase> cases = {
        {"nothing there", (tree.root() / "absent.txt").string(), ""},
        {"a path through a file", (tree.root() / "data.txt" / "inside").string(), ""},
        {"a directory", (tree.root() / "folder").string(), notRegular},
        {"a device that never ends", "/dev/zero", notRegular},
        {"a link to a device", (tree.root() / "zero-link").string(), notRegular},
        {"an empty path", "", ""},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.behaviour);
        RegularFile file;
        EXPECT_FALSE(file.Open(refusal.path));
        EXPECT_EQ(file.Why(), refusal.why);
        char byte = 0;
        EXPECT_EQ(file.read(&byte, 1), -1) << "an unopened file reads nothing";
        EXPECT_EQ(file.getSize(), -1);
    }
}

// Opening a FIFO for reading waits for a writer; the game must not.
TEST(RegularFile, AFifoIsRefusedWithoutWaitingForAWriter) {
    TempGameTree tree;
    const fs::path fifo = tree.root() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    auto opening = std::async(std::launch::async, [&] {
        RegularFile file;
        return std::make_pair(file.Open(fifo.string()), file.Why());
    });
    // The time limit turns a blocked open into a failure. Leaving the test isn't enough for that,
    // because a future from std::async waits in its destructor until its task has ended.
    if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // Be the writer it waits for, so the test ends instead of hanging.
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        ::close(writer);
        FAIL() << "opening the FIFO waited for a writer";
    }
    const auto [opened, why] = opening.get();
    EXPECT_FALSE(opened);
    EXPECT_EQ(why, ": not a regular file");
}

TEST(RegularFile, AFileOpenedAgainForgetsTheLastOne) {
    TempGameTree tree;
    tree.WriteFile("a.txt", "abc");
    RegularFile file;
    ASSERT_TRUE(file.Open((tree.root() / "a.txt").string()));
    EXPECT_FALSE(file.Open("/dev/zero"));
    // It is -1 and not 3, so the refused open has let go of a.txt as well.
    EXPECT_EQ(file.getSize(), -1);
    ASSERT_TRUE(file.Open((tree.root() / "a.txt").string()));
    EXPECT_EQ(file.Why(), "");
    EXPECT_EQ(file.getSize(), 3);
}

}  // namespace
