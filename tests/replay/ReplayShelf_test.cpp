/*
 * Stores small replays in a folder under a temporary tree and checks their file names, their
 * order, how many are kept, and what is said when a file cannot be written or read. Store names a
 * file by the time it is given, and Replays lists the shelf's own files oldest first. Load needs
 * no shelf and gives its reason in the error string.
 */
#include "replay/ReplayShelf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempGameTree.h"

namespace fs = std::filesystem;

namespace {

Replay Small(std::uint64_t seed) {
    Replay replay;
    replay.version = "1.0.0";
    replay.mapName = "topdowntest01.tmx";
    replay.seed = seed;
    replay.ticks = 10;
    return replay;
}

// 09:30:00 on a day, local time, plus `seconds`.
std::time_t At(int seconds) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 126 and 11 become the 2026 and 12 in the
    // expected file names.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 21;
    local.tm_hour = 9;
    local.tm_min = 30;
    // -1 leaves it to mktime to work out whether summer time applies; a wrong fixed value could
    // shift the hour, and with it the name.
    local.tm_isdst = -1;
    return std::mktime(&local) + seconds;
}

class Shelf : public ::testing::Test {
protected:
    std::string Store(const Replay& replay, std::time_t when) {
        std::string saved;
        std::string error;
        EXPECT_TRUE(shelf.Store(replay, when, saved, error)) << error;
        return saved;
    }

    // Members are built in this order and each needs the one before: folder asks tree for its
    // root, and shelf is given folder.
    TempGameTree tree;
    std::string folder = (tree.root() / "data" / "replays").string();
    ReplayShelf shelf{folder};
};

TEST_F(Shelf, AReplayIsSavedUnderItsTimeInAFolderMadeForItAndReadsBack) {
    const std::string saved = Store(Small(7), At(15));
    EXPECT_EQ(fs::path(saved).filename(), "replay-20261221-093015.replay");
    Replay read;
    std::string error;
    ASSERT_TRUE(ReplayShelf::Load(saved, read, error)) << error;
    EXPECT_EQ(read.seed, 7u);
    EXPECT_EQ(shelf.Replays(), std::vector<std::string>{saved});
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".replay") << "a temporary file was left";
    }
}

TEST_F(Shelf, TwoReplaysOfOneSecondAreBothKeptInTheOrderTheyWereMade) {
    const std::string first = Store(Small(1), At(0));
    const std::string second = Store(Small(2), At(0));
    EXPECT_NE(first, second);
    // The plain name for this second is taken, so -2 goes before the extension, and the list still
    // puts the plain name first.
    EXPECT_EQ(fs::path(second).filename(), "replay-20261221-093000-2.replay");
    EXPECT_EQ(shelf.Replays(), (std::vector<std::string>{first, second}));
}

TEST_F(Shelf, TheNewestTwentyAreKeptAndTheUsersOwnFilesAreLeftAlone) {
    // An ofstream makes no folders, so without this the two files of the user would not be written
    // at all.
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) / "my favourite.replay") << "mine";
    std::ofstream(fs::path(folder) / "notes.txt") << "mine";
    std::vector<std::string> saved;
    // Steps of 61 seconds give each replay a second of its own, so no name needs a suffix.
    for (int i = 0; i < static_cast<int>(ReplayShelf::kKept); ++i) {
        saved.push_back(Store(Small(static_cast<std::uint64_t>(i)), At(i * 61)));
    }
    // The favourite ends in .replay too, yet it is not listed and takes up none of the twenty
    // places.
    EXPECT_EQ(shelf.Replays(), saved) << "twenty are all kept";
    saved.push_back(Store(Small(20), At(20 * 61)));
    const std::vector<std::string> kept = shelf.Replays();
    ASSERT_EQ(kept.size(), ReplayShelf::kKept);
    EXPECT_EQ(kept.front(), saved[1]) << "the oldest went";
    EXPECT_EQ(kept.back(), saved.back());
    EXPECT_FALSE(fs::exists(saved.front()));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "my favourite.replay"));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "notes.txt"));
}

TEST_F(Shelf, AFolderThatCannotBeMadeFailsTheSaveSayingWhy) {
    // A plain file named data stands where data/replays needs a directory, so the folder cannot be
    // made.
    std::ofstream(tree.root() / "data") << "a file where the folder should be";
    std::string saved;
    std::string error;
    EXPECT_FALSE(shelf.Store(Small(1), At(0), saved, error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_TRUE(saved.empty());
}

TEST_F(Shelf, AMissingOrUnsoundFileIsRefusedNamingItAndWhy) {
    Replay read;
    std::string error;
    const std::string missing = (tree.root() / "none.replay").string();
    EXPECT_FALSE(ReplayShelf::Load(missing, read, error));
    EXPECT_EQ(error, "cannot read the replay " + missing);
    const std::string folderPath = tree.root().string();
    EXPECT_FALSE(ReplayShelf::Load(folderPath, read, error));
    EXPECT_EQ(error, "cannot read the replay " + folderPath);
    const std::string cut = (tree.root() / "cut.replay").string();
    const std::string bytes = Small(3).Encode();
    // Small has no changes, so its file ends in a four-byte count and a four-byte checksum; losing
    // six bytes leaves half the count. The unnamed stream closes at the end of this statement,
    // before Load reads the file.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 6);
    EXPECT_FALSE(ReplayShelf::Load(cut, read, error));
    EXPECT_EQ(error, "cannot play " + cut + ": the replay file is cut short");
}

}  // namespace
