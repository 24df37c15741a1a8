/*
 * Runs the game as a separate process and judges it by its exit status, its standard error, its
 * log and its untouched settings file. Each test builds a tree with just the files it needs,
 * starts the game under a private X session and reads the results once it has ended. The startup
 * tests leave out or spoil one thing and expect status 1, while the last test supplies everything,
 * closes the window and expects status 0. Log lines are compared without their time stamps, since
 * the clock of a separate process cannot be stopped from here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/XSession.h"

namespace fs = std::filesystem;

// These tests run the real game binary in a throw-away game tree, as a player would.
namespace {

// Upper bounds for the waits, not delays: a game that exits sooner is noticed sooner.
const std::chrono::seconds kExitTimeout(60);
const std::chrono::seconds kWindowTimeout(90);
const char* const kStandardError = "stderr.txt";
const char* const kCouldNotStart = "Tandrel could not start; the reason is in ../logs/Release.log";

// A log line without its [HH:MM:SS] stamp; a line without a well-formed stamp is returned whole.
std::string Unstamped(const std::string& line) {
    // The pattern accepts only real times, hours 00 to 23 and minutes and seconds 00 to 59. A line
    // stamped [24:00:00] keeps its stamp and so fails the comparison with the expected text. The
    // expression is compiled once and reused.
    static const std::regex kStamp(R"(^\[([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\])");
    std::smatch stamp;
    return std::regex_search(line, stamp, kStamp) ? line.substr(stamp.length()) : line;
}

std::vector<std::string> UnstampedLogLines(const TempGameTree& tree) {
    std::vector<std::string> lines = LinesOf(tree.ReadLog());
    for (auto& line : lines) {
        line = Unstamped(line);
    }
    return lines;
}

std::string ShippedSettings() {
    return ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt");
}

// The shipped settings with one line replaced (or removed, for an empty replacement).
std::string ShippedSettingsWith(const std::string& line, const std::string& replacement) {
    std::string text = ShippedSettings();
    // Searching with the line end makes the match stop where the line stops, so a setting with a
    // longer value is not taken for this one.
    const auto at = text.find(line + "\n");
    if (at == std::string::npos) {
        // Marks the test as failed but lets it run on with unchanged settings, so a changed
        // settings file shows up here by name and not just as a puzzling result later.
        ADD_FAILURE() << "the shipped settings have no line \"" << line << "\"";
        return text;
    }
    // The line end is replaced too, hence the + 1. Removing "player4.dash = Numpad9" takes out 23
    // characters and leaves no blank line behind.
    return text.replace(at, line.size() + 1, replacement.empty() ? "" : replacement + "\n");
}

// What is left of a finished run. An empty status is not equal to any number, so a run without an
// exit status fails a check against 1.
struct GameRun {
    std::optional<int> status;
    std::string errors;
};

// Runs the game in the tree's bin/ until it exits by itself.
GameRun RunGame(const TempGameTree& tree, const std::vector<std::string>& environment) {
    ChildProcess game({TANDREL_BINARY}, {environment, "/dev/null", (tree.root() / kStandardError).string()});
    GameRun run;
    run.status = game.WaitForExit(kExitTimeout);
    // Read only after the wait, so that the file holds all that the game wrote before it ended.
    run.errors = ReadWholeFile(tree.root() / kStandardError);
    return run;
}

// One way to spoil the start: how to set up the tree, the complete standard error expected, and
// the one log line expected after the opening line.
struct StartupFailure {
    const char* what;
    std::function<void(const TempGameTree&)> prepare;
    std::vector<std::string> errors;
    std::string logged;
};

TEST(GameStartup, UnusableSettingsStopTheGameWithOneLineOnStandardErrorAndTheReasonInTheLog) {
    const std::vector<StartupFailure> cases = {
        {"missing settings file",
         [](const TempGameTree&) {},
         {"Error: Unable to open settings file \"../config/settings.txt\" for reading!", kCouldNotStart},
         "[ERROR][SettingsManager]Couldn't load settings file!"},
        {"binding naming no key",
         [](const TempGameTree& tree) {
             tree.WriteFile("config/settings.txt",
                            ShippedSettingsWith("player2.dash = RShift", "player2.dash = RightShift"));
         },
         {kCouldNotStart},
         "[ERROR][SettingsManager]Key binding player2.dash names no key: \"RightShift\""},
        {"absent binding",
         [](const TempGameTree& tree) {
             tree.WriteFile("config/settings.txt", ShippedSettingsWith("player4.dash = Numpad9", ""));
         },
         {kCouldNotStart},
         "[ERROR][SettingsManager]Missing key binding player4.dash"},
        {"zero width",
         [](const TempGameTree& tree) {
             tree.WriteFile("config/settings.txt", ShippedSettingsWith("width = 1920", "width = 0"));
         },
         {kCouldNotStart},
         "[ERROR][SettingsManager]Window size must not be 0, got width 0 and height 1080"},
    };
    // SFML connects to a display as soon as the window object exists, long before it opens.
    const XSession session;
    for (const auto& failure : cases) {
        // A new tree for each case keeps the settings and log of one from reaching the next; the X
        // session is shared because only the display is needed from it.
        TempGameTree tree;
        failure.prepare(tree);
        const std::string settingsBefore = ReadWholeFile(tree.root() / "config" / "settings.txt");

        const GameRun run = RunGame(tree, {session.environment()});

        EXPECT_EQ(run.status, 1) << failure.what;
        EXPECT_EQ(LinesOf(run.errors), failure.errors) << failure.what;
        // Compares the whole log, so any further line, such as a second error after the first,
        // fails the case.
        EXPECT_EQ(UnstampedLogLines(tree),
                  (std::vector<std::string>{"[INFO][Debug]Loaded log file", failure.logged}))
            << failure.what << ":\n" << tree.ReadLog();
        // A refused start must not write the settings back, neither corrected nor filled in with
        // defaults.
        EXPECT_EQ(ReadWholeFile(tree.root() / "config" / "settings.txt"), settingsBefore) << failure.what;
    }
}

TEST(GameStartup, ASecondRunStartsTheLogAfresh) {
    const XSession session;
    TempGameTree tree;
    // With no settings file both runs stop early and log the same two lines. If the second run
    // appended to the log, there would be four.
    ASSERT_EQ(RunGame(tree, {session.environment()}).status, 1);
    ASSERT_EQ(RunGame(tree, {session.environment()}).status, 1);

    EXPECT_EQ(UnstampedLogLines(tree), (std::vector<std::string>{"[INFO][Debug]Loaded log file",
                                                                 "[ERROR][SettingsManager]Couldn't load settings file!"}))
        << tree.ReadLog();
}

TEST(GameStartup, AFileInPlaceOfTheLogDirectoryStopsTheGame) {
    const XSession session;
    TempGameTree tree;
    // The settings are in place so that the blocked log directory, and not missing settings, is
    // what ends the run.
    tree.CopyShippedSettings();
    tree.WriteFile("logs", "not a directory");

    const GameRun run = RunGame(tree, {session.environment()});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LinesOf(run.errors), std::vector<std::string>{
                                     "Tandrel could not start: it cannot write its log file ../logs/Release.log"});
    // The game must not delete or overwrite the file that stands in the way of its log directory.
    EXPECT_EQ(ReadWholeFile(tree.root() / "logs"), "not a directory");
}

// The settings are copied but the assets are not linked, so the start gets past the settings and
// fails at the map.
TEST(GameStartup, AMissingMapStopsTheGameOnceTheSettingsAreLoaded) {
    XSession session;
    TempGameTree tree;
    tree.CopyShippedSettings();

    const GameRun run = RunGame(tree, {session.environment()});

    EXPECT_EQ(run.status, 1);
    const auto errors = LinesOf(run.errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), kCouldNotStart);
    const auto log = UnstampedLogLines(tree);
    ASSERT_FALSE(log.empty());
    // Only the last line and the number of settings lines are fixed; what else is logged on the
    // way is left open.
    EXPECT_EQ(log.back(), "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/");
    EXPECT_EQ(std::count(log.begin(), log.end(), "[INFO][SettingsManager]Loaded settings file"), 1);
}

TEST(GameEndToEnd, TheShippedGameOpensItsWindowAndShutsDownWhenItIsClosed) {
    XSession session(true);
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    const std::string settingsBefore = ReadWholeFile(tree.root() / "config" / "settings.txt");

    ChildProcess game({TANDREL_BINARY}, {{session.environment()}, "/dev/null", (tree.root() / kStandardError).string()});
    ASSERT_TRUE(session.WaitForWindow("Tandrel", kWindowTimeout)) << ReadWholeFile(tree.root() / kStandardError)
                                                                 << tree.ReadLog();

    // The way the window's close button does it: the window manager asks the window to close.
    // The window can be on screen a moment before the window manager lists it.
    ASSERT_TRUE(WaitUntil([&] { return session.Run("wmctrl -c Tandrel") == 0; }, kWindowTimeout));

    EXPECT_EQ(game.WaitForExit(kExitTimeout), 0) << ReadWholeFile(tree.root() / kStandardError);
    const auto log = UnstampedLogLines(tree);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "[INFO][Debug]Loaded log file");
    // The shutdown line has to be the very last, which shows that the game left by its normal way
    // out and logged nothing after it.
    EXPECT_EQ(log.back(), "[INFO][Game]Shutdown") << tree.ReadLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "[INFO][SettingsManager]Loaded settings file"), 1);
    EXPECT_EQ(ReadWholeFile(tree.root() / "config" / "settings.txt"), settingsBefore);
}

}  // namespace
