/*
 * Checks the text of log lines, the opening and restarting of the log file, the failure report and
 * the change to a new file at the size limit. Debug keeps its clock, path, stream and size limit
 * in static members, so a change made by one test would reach the next; the fixtures save and
 * restore the clock and the limit and close the stream. Most tests stop the clock first, so that
 * whole lines can be compared byte for byte. File tests then call Init in a temporary tree, log
 * through Debug::Log and read the file back. Debug::FormatLine is used alone where no file
 * matters.
 */
#include "core/Debug.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/Game.h"
#include "assets/AssetManager.h"
#include "support/FixedClock.h"
#include "support/TempGameTree.h"

namespace fs = std::filesystem;

namespace probe {
// Lives in a named namespace so that its qualified name differs from its plain one; the class name
// test expects the log to drop the "probe::" part.
class NestedWriter {};
}  // namespace probe

namespace {

// Saves the clock before each test and puts it back afterwards, whatever the test body did to it
// through StopLogClockAt.
class DebugTest : public ::testing::Test {
protected:
    void SetUp() override { systemClock = Debug::localTime; }
    void TearDown() override {
        Debug::localTime = systemClock;
        // The stream is static and outlives the test. Tests that only format lines, or whose Init
        // fails, leave it closed, hence the check.
        if (Debug::logFile.is_open()) {
            Debug::logFile.close();
        }
    }
    Debug::LocalTimeSource systemClock = nullptr;
};

// One time of day and the stamp expected for it; the stamp also names the case in a failure
// message.
struct TimeCase {
    int hours;
    int minutes;
    int seconds;
    const char* stamp;
};

TEST_F(DebugTest, TimeFieldsBelowTenGetALeadingZero) {
    const std::vector<TimeCase> cases = {
        {9, 5, 3, "[09:05:03]"},
        {0, 0, 0, "[00:00:00]"},
        {23, 59, 59, "[23:59:59]"},
        {10, 10, 10, "[10:10:10]"},
        {12, 0, 9, "[12:00:09]"},
    };
    for (const auto& time : cases) {
        SCOPED_TRACE(time.stamp);
        StopLogClockAt(time.hours, time.minutes, time.seconds);
        EXPECT_EQ(Debug::FormatLine<Game>("Shutdown", LogLevel::Info), std::string(time.stamp) + "[INFO][Game]Shutdown");
    }
}

// The values 3 and -1 lie on either side of the named levels. Such a line loses the whole level
// tag, brackets included, and goes straight from the stamp to the class name.
TEST_F(DebugTest, EachLevelWritesItsTagAndAnUnknownLevelWritesNone) {
    StopLogClockAt(14, 3, 7);
    EXPECT_EQ(Debug::FormatLine<Game>("m", LogLevel::Info), "[14:03:07][INFO][Game]m");
    EXPECT_EQ(Debug::FormatLine<Game>("m", LogLevel::Warning), "[14:03:07][WARNING][Game]m");
    EXPECT_EQ(Debug::FormatLine<Game>("m", LogLevel::Error), "[14:03:07][ERROR][Game]m");
    EXPECT_EQ(Debug::FormatLine<Game>("m", static_cast<LogLevel>(3)), "[14:03:07][Game]m");
    EXPECT_EQ(Debug::FormatLine<Game>("m", static_cast<LogLevel>(-1)), "[14:03:07][Game]m");
}

TEST_F(DebugTest, AnEmptyMessageEndsTheLineAfterTheClassName) {
    StopLogClockAt(8, 0, 0);
    EXPECT_EQ(Debug::FormatLine<Game>("", LogLevel::Warning), "[08:00:00][WARNING][Game]");
}

// The message has spaces at both ends, brackets, a percent sign and quotes, so trimming, escaping
// or use as a format string would show.
TEST_F(DebugTest, TheMessageIsWrittenUnchanged) {
    StopLogClockAt(8, 0, 0);
    EXPECT_EQ(Debug::FormatLine<Game>(" [x] 100% \"quoted\" ", LogLevel::Info),
              "[08:00:00][INFO][Game] [x] 100% \"quoted\" ");
}

TEST_F(DebugTest, ClassNamesArePlainAndUnqualified) {
    StopLogClockAt(1, 2, 3);
    EXPECT_EQ(Debug::FormatLine<AssetManager>("x", LogLevel::Info), "[01:02:03][INFO][AssetManager]x");
    EXPECT_EQ(Debug::FormatLine<Debug>("x", LogLevel::Info), "[01:02:03][INFO][Debug]x");
    EXPECT_EQ(Debug::FormatLine<probe::NestedWriter>("x", LogLevel::Info), "[01:02:03][INFO][NestedWriter]x");
}

TEST_F(DebugTest, InitCreatesTheMissingLogDirectoryAndStartsTheLog) {
    TempGameTree tree;
    StopLogClockAt(9, 5, 3);
    // The tree must start without the directory, or the test would not prove that Init made it.
    ASSERT_FALSE(fs::exists(tree.root() / "logs"));

    ASSERT_TRUE(Debug::Init());

    EXPECT_TRUE(fs::is_directory(tree.root() / "logs"));
    // Init turns the directory held in logPath into the path of the file itself, so logPath means
    // something different before and after the call.
    EXPECT_EQ(Debug::logPath, "../logs/Release.log");
    EXPECT_EQ(tree.ReadLog(), "[09:05:03][INFO][Debug]Loaded log file\n");
}

TEST_F(DebugTest, InitCreatesMissingParentDirectoriesToo) {
    TempGameTree tree;
    // Neither "var" nor "deep" exists yet, so creating just the last directory of the path would
    // not be enough.
    Debug::logPath = "../var/deep/logs/";
    ASSERT_TRUE(Debug::Init());
    EXPECT_TRUE(fs::exists(tree.root() / "var" / "deep" / "logs" / "Release.log"));
}

TEST_F(DebugTest, InitTruncatesTheLogOfAnEarlierRun) {
    TempGameTree tree;
    tree.WriteFile("logs/Release.log", "[10:00:00][INFO][Game]Shutdown\nan earlier run's last words\n");
    StopLogClockAt(11, 0, 0);

    ASSERT_TRUE(Debug::Init());

    EXPECT_EQ(tree.ReadLog(), "[11:00:00][INFO][Debug]Loaded log file\n");
}

// Init has to report the failure through its return value, leave the stream closed and leave the
// file that is in the way as it was.
TEST_F(DebugTest, AFileStandingInPlaceOfTheLogDirectoryMakesInitFail) {
    TempGameTree tree;
    tree.WriteFile("logs", "not a directory");

    EXPECT_FALSE(Debug::Init());

    EXPECT_FALSE(Debug::logFile.is_open());
    EXPECT_TRUE(fs::is_regular_file(tree.root() / "logs"));
}

TEST_F(DebugTest, LinesReachTheFileAsSoonAsTheyAreLogged) {
    TempGameTree tree;
    StopLogClockAt(12, 30, 0);
    ASSERT_TRUE(Debug::Init());

    Debug::Log<Game>("Shutdown", LogLevel::Info);

    // Still open: the line is in the file without a close.
    EXPECT_EQ(tree.ReadLog(), "[12:30:00][INFO][Debug]Loaded log file\n[12:30:00][INFO][Game]Shutdown\n");
}

// Nothing is held back for later: after Init the file starts with its own opening line, and the
// earlier error is not in it.
TEST_F(DebugTest, LinesLoggedBeforeInitAreLost) {
    TempGameTree tree;
    StopLogClockAt(7, 0, 0);
    Debug::Log<Game>("too early", LogLevel::Error);

    ASSERT_TRUE(Debug::Init());

    EXPECT_EQ(tree.ReadLog(), "[07:00:00][INFO][Debug]Loaded log file\n");
}

// Four messages compete here. The error logged before Init is lost, the warning does not count,
// and of the two errors after Init the first one wins, even though the later one comes from
// another class.
TEST_F(DebugTest, TheFailureReportGivesTheFirstLoggedErrorAndTheLogsAbsolutePath) {
    TempGameTree tree;
    Debug::Log<Game>("lost before the log opens", LogLevel::Error);
    ASSERT_TRUE(Debug::Init());
    Debug::Log<Game>("only a warning", LogLevel::Warning);
    Debug::Log<Game>("the first error", LogLevel::Error);
    Debug::Log<AssetManager>("a later error", LogLevel::Error);

    // The log is opened by a relative path, so the expected text resolves it to the absolute path
    // that the report must show.
    EXPECT_EQ(Debug::FailureReport(), "the first error (the log is " +
                                          fs::weakly_canonical(tree.root() / "logs" / "Release.log").string() + ")");
}

TEST_F(DebugTest, TheFailureReportSaysSoWhenTheLogCannotBeWritten) {
    TempGameTree tree;
    tree.WriteFile("logs", "not a directory");
    ASSERT_FALSE(Debug::Init());

    EXPECT_EQ(Debug::FailureReport(), "it cannot write its log file " +
                                          fs::weakly_canonical(tree.root() / "logs").string() + "/Release.log");
}


// The log's two files as seen from root/bin, and each file's size.
struct LogFiles {
    explicit LogFiles(const TempGameTree& tree) : tree(tree) {}
    std::string Current() const { return tree.ReadLog(); }
    // A missing file reads as an empty string, so this can be called before any older file exists;
    // OlderExists tells a missing file from an empty one.
    std::string Older() const { return ReadAll(tree.root() / "logs" / "Release.log.1"); }
    bool OlderExists() const { return fs::exists(tree.root() / "logs" / "Release.log.1"); }
    static std::string ReadAll(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Only a reference, so the tree must outlive this object. The fixture declares the tree first
    // for that reason.
    const TempGameTree& tree;
};

// Adds a tree, a stopped clock and a saved size limit to the base fixture. Tests set their own
// limit before Init, often computed from the lengths of the lines they are about to write.
class DebugRotationTest : public DebugTest {
protected:
    void SetUp() override {
        DebugTest::SetUp();
        defaultLimit = Debug::sizeLimit;
        Debug::logPath = "../logs/";
        StopLogClockAt(9, 5, 3);
    }
    void TearDown() override {
        Debug::sizeLimit = defaultLimit;
        DebugTest::TearDown();
    }
    // A whole line as the log writes it, with its line end.
    static std::string Line(const std::string& message) {
        // Formats with the same stopped clock as the log, so the result matches the logged line in
        // both content and length.
        return Debug::FormatLine<Game>(message, LogLevel::Info) + "\n";
    }
    static const std::string& Opening() {
        // Built once, at the first call, and kept for later tests. That works because SetUp stops
        // the clock at the same time for each test; one that stops it at another time cannot use
        // this.
        static const std::string line = Debug::FormatLine<Debug>("Loaded log file", LogLevel::Info) + "\n";
        return line;
    }

    TempGameTree tree;
    LogFiles files{tree};
    std::uintmax_t defaultLimit = 0;
};

TEST_F(DebugRotationTest, AFileHoldsSixteenMebibytesByDefault) {
    EXPECT_EQ(defaultLimit, std::uintmax_t(16) * 1024 * 1024);
}

TEST_F(DebugRotationTest, ALineThatFillsTheFileExactlyStaysAndTheNextStartsANewFileWithTheOldKept) {
    // The opening line is 39 bytes and the second 29, so the limit is 68 and the second line ends
    // exactly on it. The third line then has no room and goes to a new file, which gets no opening
    // line of its own.
    Debug::sizeLimit = Opening().size() + Line("second").size();
    ASSERT_TRUE(Debug::Init());

    Debug::Log<Game>("second", LogLevel::Info);
    EXPECT_EQ(files.Current(), Opening() + Line("second")) << "at the limit, not past it";
    EXPECT_FALSE(files.OlderExists());

    Debug::Log<Game>("third", LogLevel::Info);
    EXPECT_EQ(files.Older(), Opening() + Line("second"));
    EXPECT_EQ(files.Current(), Line("third"));
}

TEST_F(DebugRotationTest, OneByteShortOfRoomMovesTheLineToANewFile) {
    Debug::sizeLimit = Opening().size() + Line("second").size() - 1;
    ASSERT_TRUE(Debug::Init());

    Debug::Log<Game>("second", LogLevel::Info);

    EXPECT_EQ(files.Older(), Opening());
    EXPECT_EQ(files.Current(), Line("second"));
}

TEST_F(DebugRotationTest, OnlyOneOlderFileIsKeptAndNoLineIsSplitOrDroppedFromTheNewestTwo) {
    Debug::sizeLimit = 200;
    ASSERT_TRUE(Debug::Init());
    std::vector<std::string> written = {Opening()};
    for (int line = 0; line < 500; ++line) {
        // The padding of 0 to 36 characters varies the line length between 29 and 67 bytes, so the
        // changes of file fall at many different fill levels.
        const std::string message = "line " + std::to_string(line) + std::string(std::size_t(line % 37), 'x');
        Debug::Log<Game>(message, LogLevel::Info);
        written.push_back(Line(message));
        ASSERT_LE(files.Current().size(), Debug::sizeLimit) << "after line " << line;
        ASSERT_LE(files.Older().size(), Debug::sizeLimit) << "after line " << line;
    }
    const std::string both = files.Older() + files.Current();
    std::string newest;
    // Collects lines from the newest backwards until they are as long as both files together. A
    // split, lost or swapped line would make the two texts differ.
    for (auto line = written.rbegin(); line != written.rend() && newest.size() < both.size(); ++line) {
        newest = *line + newest;
    }
    EXPECT_EQ(both, newest) << "the two files hold the newest lines, whole and in order";
    // A file is left only when the next line does not fit. With lines of at most 67 bytes and a
    // limit of 200, it then holds at least 134 bytes, well over half.
    EXPECT_GT(files.Older().size(), Debug::sizeLimit / 2);
    EXPECT_FALSE(fs::exists(tree.root() / "logs" / "Release.log.2"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.root() / "logs"), fs::directory_iterator()), 2);
}

// The long line takes 123 bytes against a limit of 64. It is neither cut nor refused, and the next
// line moves it to the older file, which replaces the one holding the opening line.
TEST_F(DebugRotationTest, ALineLongerThanTheLimitIsKeptWholeInAFileOfItsOwn) {
    Debug::sizeLimit = 64;
    ASSERT_TRUE(Debug::Init());
    const std::string longMessage(100, 'y');

    Debug::Log<Game>(longMessage, LogLevel::Info);
    EXPECT_EQ(files.Older(), Opening());
    EXPECT_EQ(files.Current(), Line(longMessage));

    Debug::Log<Game>("after", LogLevel::Info);
    EXPECT_EQ(files.Older(), Line(longMessage));
    EXPECT_EQ(files.Current(), Line("after"));
}

// Without the removal, the older file would seem to hold lines that came just before those of the
// current run.
TEST_F(DebugRotationTest, AnEarlierRunsOlderFileIsRemovedAtTheStart) {
    tree.WriteFile("logs/Release.log.1", "[10:00:00][INFO][Game]an earlier run\n");

    ASSERT_TRUE(Debug::Init());

    EXPECT_FALSE(files.OlderExists());
    EXPECT_EQ(files.Current(), Opening());
}

}  // namespace
