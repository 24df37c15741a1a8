/*
 * Starts the game binary in temporary game trees and judges it by what it leaves behind: its exit
 * status, its standard error and its log. The table-driven tests prepare a fresh tree for each
 * case, run the game against a chosen X server, and compare the log with the expected lines once
 * the time stamps are stripped. For a refused start, the expected last line of standard error is
 * derived from the expected log line, so the two must agree. The tests at the end drive a Game
 * object directly, to check how window pixels map to the playing field.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "app/Game.h"
#include "core/SettingsManager.h"
#include "gui/Gui.h"
#include "gui/ImageButton.h"
#include "rendering/Letterbox.h"
#include "support/ChildProcess.h"
#include "support/DeafXServer.h"
#include "support/GameFiles.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/XSession.h"

namespace fs = std::filesystem;

// These tests run the real game binary in a throw-away game tree, as a player would.
namespace {

// How long a game that should end by itself, or that was asked to close, may take to exit before
// the test stops waiting for it.
const std::chrono::seconds kExitTimeout(60);
// Bounds the waits for something to happen on the display: the window appearing, the close request
// being accepted or, with the resetting server, the game either showing its window or exiting.
const std::chrono::seconds kWindowTimeout(90);
// Relative to the tree's root. Runs in the same tree share this path, so a test that needs one
// run's errors reads them before it starts the next.
const char* const kStandardError = "stderr.txt";
const char* const kSettingsFile = "config/settings.txt";

// Where the game says its log is: absolute, so it can be opened from anywhere.
std::string AbsoluteLogPath(const TempGameTree& tree) {
    // The weak form resolves the part of the path that exists and only normalises the rest. Plain
    // canonical() would throw where the log was never made, as when a file stands in place of the
    // logs directory.
    return fs::weakly_canonical(tree.root() / "logs" / "Release.log").string();
}

// The last line of standard error after a refused start.
std::string CouldNotStart(const TempGameTree& tree, const std::string& reason) {
    // The reason is the logged message without its tags, so a caller can derive it from the
    // expected log line with MessageOf.
    return "Tandrel could not start: " + reason + " (the log is " + AbsoluteLogPath(tree) + ")";
}

// The message of an unstamped log line, after its [LEVEL][Class] tags.
std::string MessageOf(const std::string& unstampedLine) {
    // Anchored at the start, so brackets later in the message survive: "[ERROR][Game]Cannot open a
    // window" becomes "Cannot open a window". The stamp must be gone already, or nothing matches
    // and the line comes back unchanged.
    static const std::regex kTags(R"(^\[[A-Z]+\]\[[A-Za-z]+\])");
    return std::regex_replace(unstampedLine, kTags, "");
}

// A log line without its [HH:MM:SS] stamp; a line without a well-formed stamp is returned whole.
std::string Unstamped(const std::string& line) {
    // Accepts hours 00 to 23 and minutes and seconds 00 to 59. "[12:34:56][INFO]..." loses its
    // first 10 characters, while "[24:00:00]..." keeps them and then fails the comparison with an
    // expected line, so a badly formed stamp shows up as a test failure.
    static const std::regex kStamp(R"(^\[([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\])");
    std::smatch stamp;
    return std::regex_search(line, stamp, kStamp) ? line.substr(stamp.length()) : line;
}

// Reads the log afresh at each call, so call it after the game has exited to get the complete run.
std::vector<std::string> UnstampedLogLines(const TempGameTree& tree) {
    std::vector<std::string> lines = LinesOf(tree.ReadLog());
    for (auto& line : lines) {
        line = Unstamped(line);
    }
    return lines;
}

// Taken from the source tree, so the tests follow the settings that ship; a changed default there
// can need a change in the lines the tests replace.
std::string ShippedSettings() {
    return ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt");
}

// The shipped settings with one line replaced (or removed, for an empty replacement).
std::string ShippedSettingsWith(const std::string& line, const std::string& replacement) {
    // The trailing newline makes the match end where the line ends: "width = 1920" does not match
    // "width = 19200". The start is not anchored, so pass the line's full text. The first match is
    // the one replaced.
    std::string text = ShippedSettings();
    const auto at = text.find(line + "\n");
    if (at == std::string::npos) {
        // A function that returns a value can't use the ASSERT macros, so this marks the test as
        // failed and hands back the settings unchanged.
        ADD_FAILURE() << "the shipped settings have no line \"" << line << "\"";
        return text;
    }
    // The newline is cut out together with the line, so a removed setting leaves no blank line and
    // the lines below it move up by one. A replacement may itself contain newlines, which is how a
    // test adds a line.
    return text.replace(at, line.size() + 1, replacement.empty() ? "" : replacement + "\n");
}

// The outcome of one finished run. A status without a value equals no exit code, so comparing it
// with 1 fails for a game that gave none.
struct GameRun {
    std::optional<int> status;
    std::string errors;
};

// Runs the game in the tree's bin/ until it exits by itself.
GameRun RunGame(const TempGameTree& tree, const std::vector<std::string>& environment) {
    // Standard error goes to a file in the tree, where it can still be read once the process has
    // ended.
    ChildProcess game({TANDREL_BINARY}, {environment, "/dev/null", (tree.root() / kStandardError).string()});
    GameRun run;
    // The wait comes before the read below, so that what the game writes on its way out is
    // included.
    run.status = game.WaitForExit(kExitTimeout);
    run.errors = ReadWholeFile(tree.root() / kStandardError);
    return run;
}

// Keeps the log's order and expects lines already unstamped: the tag has to be at position 0, so a
// line that still carries a stamp is left out.
std::vector<std::string> ErrorLines(const std::vector<std::string>& log) {
    std::vector<std::string> errors;
    // rfind with position 0 tries a match at the very start only, which makes it a prefix test
    // that doesn't search the rest of the line.
    std::copy_if(log.begin(), log.end(), std::back_inserter(errors),
                 [](const std::string& line) { return line.rfind("[ERROR]", 0) == 0; });
    return errors;
}

// Writes a whole settings file into the tree, so it needs no CopyShippedSettings before it, and a
// second call would undo the first. The shipped file itself is only read.
void ReplaceSetting(const TempGameTree& tree, const std::string& line, const std::string& replacement) {
    tree.WriteFile(kSettingsFile, ShippedSettingsWith(line, replacement));
}

// One way to make the game refuse to start and the traces it must leave. The log's error lines
// must be exactly `logged` followed by `laterErrors`, and standard error must end with
// `earlierErrors` followed by the game's own last line, built from `logged`. Texts may contain
// "{root}", because the tree's path isn't known when the table is written.
struct StartupFailure {
    const char* what;
    // Runs on a new tree before the game starts. What it leaves out matters too: the
    // missing-settings case does nothing here, and the tree then has no settings file.
    std::function<void(const TempGameTree&)> prepare;
    // The last lines on standard error before the game's own (SFML may say more before them).
    std::vector<std::string> earlierErrors;
    // The first error line, unstamped but with its tags. Its message, without the tags, must also
    // be the reason given on standard error.
    std::string logged;
    // What standard error must name: the setting, or the missing thing.
    std::string named;
    // The X server the game is given.
    enum class Server { Private, None, Deaf } server = Server::Private;
    // Error lines the log has after `logged`.
    std::vector<std::string> laterErrors = {};
};

// "{root}" in `text` becomes the tree's absolute path, as the game names it.
std::string InTree(std::string text, const TempGameTree& tree) {
    // Each pass searches from the start again, so the loop ends only because the inserted path
    // does not itself contain "{root}".
    const std::string kRoot = "{root}";
    for (auto at = text.find(kRoot); at != std::string::npos; at = text.find(kRoot)) {
        // canonical() resolves symbolic links and needs the root to exist, so call this while the
        // tree is alive.
        text.replace(at, kRoot.size(), fs::canonical(tree.root()).string());
    }
    return text;
}

// For the width "1e3", the log must hold one error line, "[ERROR][SettingsManager]The setting
// width = "1e3" is refused: ...", and standard error must end with "Tandrel could not start: The
// setting width = "1e3" is refused: ... (the log is ...)". The same two-sided check runs for each
// case.
TEST(GameStartup, UnusableSettingsOrSurroundingsStopTheGameSayingWhyOnStandardErrorAndInTheLog) {
    const std::string kWidthRule = " is refused: the window's width must be a whole number of pixels from 1 to 16384";
    const std::string kPlayersRule = " is refused: from 1 to 4 players play";
    // Made before the table, because one case puts this server's display name into its expected
    // log line.
    const DeafXServer deaf;
    // The cases follow the order of start-up: a case about the map or the display first copies
    // good settings, since a settings failure would otherwise stop the game earlier. The oversized
    // file adds 70000 characters, which alone exceed the limit of 65536 bytes.
    const std::vector<StartupFailure> cases = {
        {"missing settings file",
         [](const TempGameTree&) {},
         {"Error: Unable to open settings file \"{root}/config/settings.txt\" for reading!"},
         "[ERROR][SettingsFile]Couldn't read the settings file {root}/config/settings.txt: No such file or directory",
         "settings file",
         StartupFailure::Server::Private,
         {"[ERROR][SettingsManager]Couldn't load settings file!"}},
        {"a settings file far too large",
         [](const TempGameTree& tree) { tree.WriteFile(kSettingsFile, ShippedSettings() + std::string(70000, '#')); },
         {},
         "[ERROR][SettingsFile]Couldn't read the settings file {root}/config/settings.txt: it is larger than 65536 "
         "bytes, far more than settings take",
         "{root}/config/settings.txt",
         StartupFailure::Server::Private,
         {"[ERROR][SettingsManager]Couldn't load settings file!"}},
        {"width in scientific notation",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "width = 1920", "width = 1e3"); },
         {},
         "[ERROR][SettingsManager]The setting width = \"1e3\"" + kWidthRule,
         "width = \"1e3\""},
        {"binding naming no key",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "player2.dash = RShift", "player2.dash = RightShift"); },
         {},
         "[ERROR][SettingsManager]Key binding player2.dash names no key: \"RightShift\"",
         "player2.dash"},
        {"absent binding",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "player4.dash = Numpad9", ""); },
         {},
         "[ERROR][SettingsManager]Missing key binding player4.dash",
         "player4.dash"},
        {"zero width",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "width = 1920", "width = 0"); },
         {},
         "[ERROR][SettingsManager]The setting width = \"0\"" + kWidthRule,
         "width"},
        {"negative width",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "width = 1920", "width = -5"); },
         {},
         "[ERROR][SettingsManager]The setting width = \"-5\"" + kWidthRule,
         "width = \"-5\""},
        {"width in letters",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "width = 1920", "width = abc"); },
         {},
         "[ERROR][SettingsManager]The setting width = \"abc\"" + kWidthRule,
         "width = \"abc\""},
        {"width beyond what the window system gives",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "width = 1920", "width = 65536"); },
         {},
         "[ERROR][SettingsManager]The setting width = \"65536\"" + kWidthRule,
         "width = \"65536\""},
        {"negative height",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "height = 1080", "height = -1"); },
         {},
         "[ERROR][SettingsManager]The setting height = \"-1\" is refused: the window's height must be a whole "
         "number of pixels from 1 to 16384",
         "height = \"-1\""},
        {"no players",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "players = 2", "players = 0"); },
         {},
         "[ERROR][SettingsManager]The setting players = \"0\"" + kPlayersRule,
         "players = \"0\""},
        {"players in words",
         [](const TempGameTree& tree) { ReplaceSetting(tree, "players = 2", "players = two"); },
         {},
         "[ERROR][SettingsManager]The setting players = \"two\"" + kPlayersRule,
         "players = \"two\""},
        {"a map path naming a directory",
         [](const TempGameTree& tree) {
             tree.CopyShippedSettings();
             // A directory with the map's own name exists, so a check for existence alone would
             // accept it; the expected error says that it is not a regular file.
             fs::create_directories(tree.root() / "assets" / "Maps" / "topdowntest01.tmx");
         },
         {},
         "[ERROR][AssetManager]Couldn't load map ../assets/Maps/topdowntest01.tmx: not a regular file",
         "map"},
        {"no display",
         [](const TempGameTree& tree) { tree.CopyShippedSettings(); },
         {},
         "[ERROR][Game]Cannot open a window: no display (DISPLAY names no reachable X server)",
         "no display",
         StartupFailure::Server::None},
        {"an X server that takes the connection but never answers",
         [](const TempGameTree& tree) { tree.CopyShippedSettings(); },
         {},
         "[ERROR][Game]Cannot open a window: the X server of DISPLAY " + deaf.display() + " does not answer",
         "does not answer",
         StartupFailure::Server::Deaf},
    };
    // SFML connects to a display as soon as the window object exists, long before it opens.
    const XSession session;
    // A new tree for each case keeps one case's settings, log and standard error out of the next.
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.what);
        TempGameTree tree;
        failure.prepare(tree);
        // Read after prepare and compared at the end: a refused start must leave the player's
        // settings file as it was.
        const std::string settingsBefore = ReadWholeFile(tree.root() / kSettingsFile);

        // For None the variable is given with an empty value, so the game is told of no display at
        // all.
        const std::string display = failure.server == StartupFailure::Server::None   ? "DISPLAY="
                                    : failure.server == StartupFailure::Server::Deaf ? deaf.environment()
                                                                                     : session.environment();
        const GameRun run = RunGame(tree, {display});

        EXPECT_EQ(run.status, 1);
        const auto log = UnstampedLogLines(tree);
        // Has to stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(log.empty()) << run.errors;
        EXPECT_EQ(log.front(), "[INFO][Debug]Loaded log file");
        std::vector<std::string> logged = {InTree(failure.logged, tree)};
        for (const auto& later : failure.laterErrors) {
            logged.push_back(InTree(later, tree));
        }
        // Compares the whole list, so an additional error line, or the same lines in another
        // order, fails as well.
        EXPECT_EQ(ErrorLines(log), logged) << tree.ReadLog();
        std::vector<std::string> errors;
        for (const auto& earlier : failure.earlierErrors) {
            errors.push_back(InTree(earlier, tree));
        }
        // The reason comes from the first error and not the last: without a settings file, the
        // player is told which file couldn't be read, not the later and vaguer "Couldn't load
        // settings file!".
        errors.push_back(CouldNotStart(tree, MessageOf(logged.front())));
        const auto lines = LinesOf(run.errors);
        // Guards the iterator arithmetic below, which would step in front of the first line if
        // standard error had fewer lines than expected.
        ASSERT_GE(lines.size(), errors.size()) << run.errors;
        // Only the tail is compared. With one earlier error the last two lines must match, and
        // whatever a library printed before them is ignored.
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(errors.size()), lines.end()),
                  errors);
        EXPECT_NE(run.errors.find(InTree(failure.named, tree)), std::string::npos) << run.errors;
        EXPECT_EQ(ReadWholeFile(tree.root() / kSettingsFile), settingsBefore);
    }
}

// Opening a FIFO for reading waits for a writer; the game must not wait,
// frozen, for one that never comes.
TEST(GameStartup, AFifoWhereTheGameReadsAFileStopsItAtOnceNamingTheFile) {
    // Puts a FIFO at a path in the tree. The parent directory is made first because a bare tree
    // may lack it, and an existing file is removed because mkfifo refuses a path that is taken.
    // The ASSERT leaves only this lambda, not the test.
    const auto fifo = [](const TempGameTree& tree, const std::string& file) {
        fs::create_directories((tree.root() / file).parent_path());
        fs::remove(tree.root() / file);
        ASSERT_EQ(mkfifo((tree.root() / file).c_str(), 0644), 0) << file;
    };
    // Supplies settings, fixed assets and a level, so that the FIFO is the one thing in the way.
    // It must run before `fifo`, which then replaces one of the files written here.
    const auto level = [](const TempGameTree& tree) {
        tree.CopyShippedSettings();
        WriteFixedAssets(tree);
        WriteSmallLevel(tree);
    };
    const std::string notRegular = ": not a regular file";
    // The FIFOs stand at four different points of loading: the settings, the map, the image the
    // map's tileset uses and a player's texture.
    const std::vector<StartupFailure> cases = {
        {"the settings file",
         [&](const TempGameTree& tree) { fifo(tree, kSettingsFile); },
         {"Error: Unable to open settings file \"{root}/config/settings.txt\" for reading!"},
         "[ERROR][SettingsFile]Couldn't read the settings file {root}/config/settings.txt" + notRegular,
         "settings file",
         StartupFailure::Server::Private,
         {"[ERROR][SettingsManager]Couldn't load settings file!"}},
        {"the map",
         [&](const TempGameTree& tree) { level(tree), fifo(tree, "assets/Maps/topdowntest01.tmx"); },
         {},
         "[ERROR][AssetManager]Couldn't load map ../assets/Maps/topdowntest01.tmx" + notRegular,
         "topdowntest01.tmx"},
        {"the tileset image",
         [&](const TempGameTree& tree) { level(tree), fifo(tree, "assets/Maps/ground.png"); },
         {},
         "[ERROR][AssetManager]Couldn't load texture at: ../assets/Maps/ground.png" + notRegular,
         "ground.png"},
        {"a player's texture",
         [&](const TempGameTree& tree) { level(tree), fifo(tree, "assets/Players/hero.png"); },
         {},
         "[ERROR][AssetManager]Couldn't load texture at: ../assets/Players/hero.png" + notRegular,
         "hero.png"},
    };
    const XSession session;
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.what);
        TempGameTree tree;
        failure.prepare(tree);

        const GameRun run = RunGame(tree, {session.environment()});

        // A game blocked in open() would still be running when the wait ends and so would have no
        // status 1. The checks below are about a finished run, hence the ASSERT.
        ASSERT_EQ(run.status, std::optional<int>(1)) << "the game did not stop by itself\n" << run.errors;
        std::vector<std::string> logged = {InTree(failure.logged, tree)};
        for (const auto& later : failure.laterErrors) {
            logged.push_back(InTree(later, tree));
        }
        EXPECT_EQ(ErrorLines(UnstampedLogLines(tree)), logged) << tree.ReadLog();
        std::vector<std::string> errors;
        for (const auto& earlier : failure.earlierErrors) {
            errors.push_back(InTree(earlier, tree));
        }
        errors.push_back(CouldNotStart(tree, MessageOf(logged.front())));
        const auto lines = LinesOf(run.errors);
        ASSERT_GE(lines.size(), errors.size()) << run.errors;
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(errors.size()), lines.end()),
                  errors);
        // No "{root}" needs replacing here, as the names in this table are plain.
        EXPECT_NE(run.errors.find(failure.named), std::string::npos) << run.errors;
    }
}

// One setting the game corrects or ignores but still starts with. `line` must stand in the shipped
// settings exactly as written here, and `logged` must appear in the log exactly once.
struct StartupWarning {
    const char* what;
    const char* line;
    std::string replacement;
    std::string logged;
};

TEST(GameStartup, OddButPlayableSettingsStartTheGameAsTheyAreRead) {
    // The misspelt key is inserted right after the volume line, so the 22 in its warning changes
    // if the shipped settings gain or lose a line above that. The 60000 digits leave 5536 bytes
    // for the other settings before the file would be refused as larger than 65536.
    const std::vector<StartupWarning> cases = {
        {"five players", "players = 2", "players = 5",
         "[WARNING][SettingsManager]The setting players = \"5\" asks for more players than there are key bindings; "
         "at most four play"},
        {"frame rate with its unit", "fps = 60", "fps = 30fps",
         "[WARNING][SettingsManager]The setting fps = \"30fps\" is refused: the frame-rate limit is a whole number "
         "from 0 (none) to 1000; 60 is used"},
        {"frame rate of a million digits", "fps = 60", "fps = " + std::string(60000, '7'),
         "[INFO][Game]Window of 1920 x 1080 pixels, frame-rate limit 60 (0 is none)"},
        {"negative volume", "volume = 40", "volume = -3",
         "[WARNING][SettingsManager]The setting volume = \"-3\" is out of range: the music's volume goes from 0 to "
         "100; 0 is used"},
        {"a flag in other words", "scale = TRUE", "scale = yes",
         "[WARNING][SettingsManager]The setting scale = \"yes\" is neither TRUE nor FALSE; FALSE is used"},
        {"a misspelt key", "volume = 40", "volume = 40\nplyer1.up = W",
         "[WARNING][SettingsManager]Unknown setting \"plyer1.up\" on line 22 is ignored"},
        {"two players on one key", "player2.up = Up", "player2.up = W",
         "[WARNING][SettingsManager]Key bindings player1.up and player2.up are both W; the key works for both"},
    };
    XSession session(true);
    for (const auto& odd : cases) {
        SCOPED_TRACE(odd.what);
        TempGameTree tree;
        ReplaceSetting(tree, odd.line, odd.replacement);
        tree.LinkShippedAssets();
        const std::string settingsBefore = ReadWholeFile(tree.root() / kSettingsFile);

        // Started directly and not through RunGame, which waits for an exit that here comes only
        // after the window has been closed.
        ChildProcess game({TANDREL_BINARY}, {{session.environment()}, "/dev/null", (tree.root() / kStandardError).string()});
        ASSERT_TRUE(session.WaitForWindow("Tandrel", kWindowTimeout)) << ReadWholeFile(tree.root() / kStandardError)
                                                                     << tree.ReadLog();
        // Repeated until wmctrl succeeds, because the window manager may not know the window yet
        // when it first shows.
        ASSERT_TRUE(WaitUntil([&] { return session.Run("wmctrl -c Tandrel") == 0; }, kWindowTimeout));

        EXPECT_EQ(game.WaitForExit(kExitTimeout), 0) << ReadWholeFile(tree.root() / kStandardError);
        const auto log = UnstampedLogLines(tree);
        // Exactly one: a warning given twice fails the case just as a missing one does.
        EXPECT_EQ(std::count(log.begin(), log.end(), odd.logged), 1) << tree.ReadLog();
        EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
        ASSERT_FALSE(log.empty());
        // The last line shows that the game went through its ordinary shutdown, which the exit
        // status alone would not.
        EXPECT_EQ(log.back(), "[INFO][Game]Shutdown");
        // The game falls back to a usable value for itself but must not write that value into the
        // player's file.
        EXPECT_EQ(ReadWholeFile(tree.root() / kSettingsFile), settingsBefore);
    }
}

// A server that resets as its last client leaves refuses connections for a
// moment: the game's first connection may be refused (and the game says so,
// as without a display), but once it is made SFML's must not be. Without the
// first one held open, SFML's connection a moment later was refused now and
// then, and SFML aborted the game.
TEST(GameStartup, AServerThatResetsWhenItsLastClientLeavesGivesTheWindowOnceTheGameHasReachedIt) {
    const int kWindows = 20;
    // Some starts may be refused, so up to 60 are allowed to reach the 20 windows; the count at
    // the end fails if they were not enough.
    const int kMostStarts = 3 * kWindows;
    const XSession session(false, XSession::Resets::WhenLastClientLeaves);
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    // The name is anchored at both ends so that only a window called exactly Tandrel counts.
    // xdotool is an X client too, so a probe that leaves while nobody else is connected can also
    // set off a reset.
    const auto shown = [&] { return session.Run("xdotool search --onlyvisible --name '^Tandrel$'") == 0; };
    int windows = 0;
    for (int start = 1; start <= kMostStarts && windows < kWindows; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ChildProcess game({TANDREL_BINARY}, {{session.environment()}, "/dev/null", (tree.root() / kStandardError).string()});
        // Ends on either outcome, so that a refused start is noticed at once and doesn't use up
        // the whole timeout.
        ASSERT_TRUE(WaitUntil([&] { return !game.Running() || shown(); }, kWindowTimeout));
        if (game.Running()) {
            ++windows;
            // The game is still running when it goes out of scope here, so ending it is left to
            // ChildProcess, and there is no exit status to check.
            continue;
        }
        // No time is needed, since Running() has already said that the process has ended.
        const auto status = game.WaitForExit(std::chrono::milliseconds(0));
        const std::string errors = ReadWholeFile(tree.root() / kStandardError);
        // Being refused at the first connection is the one permitted failure, with status 1 and
        // "no display". An abort inside SFML gives another status and stops the test.
        ASSERT_EQ(status, 1) << errors;
        EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    }
    EXPECT_EQ(windows, kWindows);
}

TEST(GameStartup, ASecondRunStartsTheLogAfresh) {
    const XSession session;
    TempGameTree tree;
    // The tree is bare, so both runs end early for want of a settings file and write the same
    // three lines. Had the second run appended to the log, there would be six.
    ASSERT_EQ(RunGame(tree, {session.environment()}).status, 1);
    ASSERT_EQ(RunGame(tree, {session.environment()}).status, 1);

    EXPECT_EQ(UnstampedLogLines(tree),
              (std::vector<std::string>{"[INFO][Debug]Loaded log file",
                                        InTree("[ERROR][SettingsFile]Couldn't read the settings file "
                                               "{root}/config/settings.txt: No such file or directory",
                                               tree),
                                        "[ERROR][SettingsManager]Couldn't load settings file!"}))
        << tree.ReadLog();
}

TEST(GameStartup, AFileInPlaceOfTheLogDirectoryStopsTheGame) {
    const XSession session;
    TempGameTree tree;
    tree.CopyShippedSettings();
    // With a file of that name in the way, the game can't make the directory its log belongs in.
    tree.WriteFile("logs", "not a directory");

    const GameRun run = RunGame(tree, {session.environment()});

    EXPECT_EQ(run.status, 1);
    // Compared whole: this one line is everything the game may print, and it lacks the usual "(the
    // log is ...)" since there is no log to point to.
    EXPECT_EQ(LinesOf(run.errors),
              std::vector<std::string>{"Tandrel could not start: it cannot write its log file " +
                                       AbsoluteLogPath(tree)});
    EXPECT_EQ(ReadWholeFile(tree.root() / "logs"), "not a directory");
}

TEST(GameStartup, AMissingMapStopsTheGameOnceTheSettingsAreLoaded) {
    XSession session;
    TempGameTree tree;
    // Settings but no assets, so the settings load and the map is the first thing whose absence
    // stops the game.
    tree.CopyShippedSettings();

    const GameRun run = RunGame(tree, {session.environment()});

    EXPECT_EQ(run.status, 1);
    const auto errors = LinesOf(run.errors);
    ASSERT_FALSE(errors.empty());
    // An absent map is reported by its directory, while a map path that isn't a regular file is
    // reported with its full name, as the cases above expect.
    EXPECT_EQ(errors.back(), CouldNotStart(tree, "Couldn't load map at: ../assets/Maps/"));
    const auto log = UnstampedLogLines(tree);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/");
    // Shows the order of start-up: the settings were loaded, once, before the map was looked for.
    EXPECT_EQ(std::count(log.begin(), log.end(), "[INFO][SettingsManager]Loaded settings file"), 1);
}

// The full path of an ordinary session: shipped settings and assets, a visible window, a close
// request, and an exit with status 0. The log must open and end with its usual lines, and the
// settings file must be unchanged.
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
    EXPECT_EQ(log.back(), "[INFO][Game]Shutdown") << tree.ReadLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "[INFO][SettingsManager]Loaded settings file"), 1);
    EXPECT_EQ(ReadWholeFile(tree.root() / "config" / "settings.txt"), settingsBefore);
}

// A game's window, with a GUI holding one button in the middle of the field, as
// start-up binds them; no settings file, assets or level.
class GameViewTest : public ::testing::Test {
protected:
    // A 4:3 window for a 16:9 field, so scaling has to leave bars: the factor is the smaller of
    // 960/1920 and 720/1080, which is 0.5. The field then covers 960 by 540 pixels, leaving (720 -
    // 540) / 2 = 90 above and below.
    static constexpr unsigned int kWidth = 960;
    static constexpr unsigned int kHeight = 720;

    void SetUp() override {
        // The GUI can take the window as its target only once the window has been created.
        game.window.create(sf::VideoMode(kWidth, kHeight), "Game view test", sf::Style::None);
        gui->setTarget(game.window);
        // The game gets the address of the fixture's own pointer, so the tests and FitViewToWindow
        // work on the same GUI.
        game.gui = &gui;
        // The field's (860, 440) to (1060, 640).
        button->setPosition(860.f, 440.f);
        // The middle is at (860 + 100, 440 + 100) = (960, 540), the centre of the 1920 by 1080
        // field.
        button->setSize(200.f, 200.f);
        button->onPress([this] { ++presses; });
        gui->add(button);
    }

    // How many presses a left click at this window pixel makes.
    int PressesOfClickAt(int x, int y) {
        // Reset for each call, so a test can compare clicks one by one.
        presses = 0;
        // A click is a press followed by a release at the same place. The events carry window
        // pixels, as real ones do, and it is the GUI's view that turns them into field positions.
        for (const auto type : {sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased}) {
            sf::Event event{};
            event.type = type;
            event.mouseButton = {sf::Mouse::Left, x, y};
            gui->handleEvent(event);
        }
        return presses;
    }

    // Before the window, which connects to the display as soon as it exists.
    const XSession& display = UsePrivateDisplay();
    Game game;
    std::shared_ptr<Gui> gui = std::make_shared<Gui>();
    std::shared_ptr<ImageButton> button = ImageButton::create();
    int presses = 0;
};

// With factor 0.5 and 90-pixel bars, the click at (480, 360) lands on field position (480 * 2,
// (360 - 90) * 2) = (960, 540), the button's middle. The click at (900, 500) lands on (1800, 820),
// far outside it, though (900, 500) would hit if pixels were taken as field units.
TEST_F(GameViewTest, ScaledTheWindowShowsTheWholeFieldAndItsClicksLandWhereTheFieldIsShown) {
    // The settings object is shared by the whole process, so each of these tests sets the flag
    // itself before fitting the view.
    SettingsManager::Instance()->scale = true;

    game.FitViewToWindow({kWidth, kHeight});

    const sf::View expected = LetterboxView({kWidth, kHeight}, {1920.f, 1080.f});
    EXPECT_EQ(game.window.getView().getSize(), expected.getSize());
    EXPECT_EQ(game.window.getView().getCenter(), expected.getCenter());
    EXPECT_EQ(game.window.getView().getViewport(), expected.getViewport());
    // Half size, with 90-pixel bars above and below: the field's middle is the window's.
    EXPECT_EQ(PressesOfClickAt(480, 360), 1);
    EXPECT_EQ(PressesOfClickAt(900, 500), 0) << "the button's place in window pixels";
}

// Expects the same clicks to work as with scaling on, since at one unit per pixel a 960 by 720
// window would cut off the right and lower parts of the field.
TEST_F(GameViewTest, UnscaledInAWindowSmallerThanTheFieldAScreenStillFitsItSoEveryButtonStaysInReach) {
    SettingsManager::Instance()->scale = false;

    game.FitViewToWindow({kWidth, kHeight});

    // No screen is current, so this is no arena in play: the world fits as the widgets do.
    EXPECT_EQ(game.window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(PressesOfClickAt(480, 360), 1);
    EXPECT_EQ(PressesOfClickAt(900, 500), 0) << "the button's place in window pixels";
}

TEST_F(GameViewTest, UnscaledInAWindowThatHoldsTheFieldTheWindowShowsOneUnitPerPixelFromTheCorner) {
    // Larger than 1920 by 1080 in both directions, so the whole field fits without scaling.
    const sf::Vector2u roomy(2000, 1200);
    game.window.setSize(roomy);
    SettingsManager::Instance()->scale = true;
    // Fits once with scaling on first, so the second call has a letterboxed view to undo;
    // otherwise a viewport or GUI view left behind would go unnoticed.
    game.FitViewToWindow(roomy);
    SettingsManager::Instance()->scale = false;

    game.FitViewToWindow(roomy);

    EXPECT_EQ(game.window.getView().getSize(), sf::Vector2f(2000.f, 1200.f));
    EXPECT_EQ(game.window.getView().getCenter(), sf::Vector2f(1000.f, 600.f));
    EXPECT_EQ(game.window.getView().getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    // One unit per pixel: (900, 500) lies within 860 to 1060 and 440 to 640. Scaled, the factor
    // would be 2000 / 1920, about 1.04, with bars of 37.5 pixels, and (1060, 700) would fall on
    // about (1018, 636), inside the button. Unscaled, 700 is below its lower edge at 640.
    EXPECT_EQ(PressesOfClickAt(900, 500), 1);
    EXPECT_EQ(PressesOfClickAt(1060, 700), 0) << "where the scaled field showed the button's lower right";
}

}  // namespace
