#include "core/Debug.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <vector>

#include "app/Game.h"
#include "assets/AssetManager.h"
#include "support/FixedClock.h"
#include "support/TempGameTree.h"

namespace fs = std::filesystem;

namespace probe {
class NestedWriter {};
}  // namespace probe

namespace {

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override { systemClock = Debug::localTime; }
    void TearDown() override {
        Debug::localTime = systemClock;
        if (Debug::logFile.is_open()) {
            Debug::logFile.close();
        }
    }
    Debug::LocalTimeSource systemClock = nullptr;
};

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
    ASSERT_FALSE(fs::exists(tree.root() / "logs"));

    ASSERT_TRUE(Debug::Init());

    EXPECT_TRUE(fs::is_directory(tree.root() / "logs"));
    EXPECT_EQ(Debug::logPath, "../logs/Release.log");
    EXPECT_EQ(tree.ReadLog(), "[09:05:03][INFO][Debug]Loaded log file\n");
}

TEST_F(DebugTest, InitCreatesMissingParentDirectoriesToo) {
    TempGameTree tree;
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

TEST_F(DebugTest, LinesLoggedBeforeInitAreLost) {
    TempGameTree tree;
    StopLogClockAt(7, 0, 0);
    Debug::Log<Game>("too early", LogLevel::Error);

    ASSERT_TRUE(Debug::Init());

    EXPECT_EQ(tree.ReadLog(), "[07:00:00][INFO][Debug]Loaded log file\n");
}

TEST_F(DebugTest, TheFailureReportGivesTheFirstLoggedErrorAndTheLogsAbsolutePath) {
    TempGameTree tree;
    Debug::Log<Game>("lost before the log opens", LogLevel::Error);
    ASSERT_TRUE(Debug::Init());
    Debug::Log<Game>("only a warning", LogLevel::Warning);
    Debug::Log<Game>("the first error", LogLevel::Error);
    Debug::Log<AssetManager>("a later error", LogLevel::Error);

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

}  // namespace
