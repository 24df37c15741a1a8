/*
 * Checks where the game looks for its data and keeps the user's files, and how a first start gets
 * its settings. Find takes the program's path and a lookup for environment variables, so the tests
 * build a small install in a temporary tree and pass their own variables, leaving the real
 * environment alone. Data found beside the program makes it an installed game with XDG folders;
 * otherwise the source tree's relative folders are used. The second group then runs
 * ProvideSettings on folders filled in by hand and reads the log for its errors.
 */
#include "app/GameFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "support/CapturedLog.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

namespace {

const char* const kShippedText = "# shipped\nfps = 60\n";

using Variables = std::map<std::string, std::string>;

// An environment of exactly these variables.
GameFolders::Environment Only(const Variables& variables) {
    // The map is captured by copy, so the pointers given out stay good for as long as the returned
    // lookup lives, even when the caller's map was a temporary. A variable that is not listed
    // gives null, as getenv does, which differs from one set to an empty text.
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

// A program in `root`/usr/games, with or without the installed data beside it.
struct Layout {
    // The program file is written in both cases; only the data beside it depends on withData.
    explicit Layout(const fs::path& root, bool withData) : program(root / "usr/games/tandrel") {
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "program";
        if (withData) {
            fs::create_directories(data / "assets");
            fs::create_directories(data / "config");
            std::ofstream(data / "config/settings.txt") << kShippedText;
        }
    }
    // Must stay declared before data, whose initializer reads it; members are built in the order
    // of declaration.
    fs::path program;
    // Two steps up from the program and down again: root/usr/games/tandrel gives root/usr, then
    // root/usr/share/games/tandrel.
    fs::path data = program.parent_path().parent_path() / "share/games/tandrel";
};

// For cases in which Find must succeed; a failure is recorded with its error text, and the folders
// are returned all the same.
GameFolders Found(const fs::path& program, const Variables& variables) {
    GameFolders folders;
    std::string error;
    EXPECT_TRUE(GameFolders::Find(program.string(), Only(variables), folders, error)) << error;
    return folders;
}

// These paths are relative to the working folder, and the shipped settings stay empty because a
// source tree has nothing to copy from.
void ExpectSourceTree(const GameFolders& folders) {
    EXPECT_EQ(folders.assets, "../assets/");
    EXPECT_EQ(folders.settings, "../config/settings.txt");
    EXPECT_EQ(folders.logs, "../logs/");
    EXPECT_EQ(folders.replays, "../replays/");
    EXPECT_EQ(folders.shippedSettings, "");
}

}  // namespace

// Covers a program that exists without data, a path at which no program was written, and no path
// at all; none of them may be taken for an install.
TEST(GameFolders, AProgramWithoutInstalledDataBesideItUsesTheSourceTreeFoldersFromTheWorkingFolder) {
    TempGameTree tree;
    const Layout bare(tree.root(), false);
    const Variables home = {{"HOME", "/home/player"}};
    ExpectSourceTree(Found(bare.program, home));
    ExpectSourceTree(Found(tree.root() / "bin/tandrel", home));
    // The kernel's answer may be missing; the game then runs as it always did.
    ExpectSourceTree(Found("", home));
    // Without a home a source tree still runs: it needs none.
    ExpectSourceTree(Found(bare.program, {}));
}

TEST(GameFolders, AnInstalledProgramReadsItsDataBesideItAndKeepsTheUsersFilesInTheXdgFolders) {
    TempGameTree tree;
    const Layout installed(tree.root(), true);
    // The results are compared as text, so the expected path is brought to the same normal form
    // first.
    const fs::path data = installed.data.lexically_normal();
    // Config and state are settled separately: with only XDG_CONFIG_HOME=/cfg the settings go to
    // /cfg/tandrel/ while the logs stay under HOME. An empty or relative value counts as not set.
    // HOME may be missing when both folders are given.
    const struct {
        const char* what;
        Variables variables;
        std::string settings;
        std::string logs;
    } cases[] = {
        {"only HOME", {{"HOME", "/home/player"}},
         "/home/player/.config/tandrel/settings.txt", "/home/player/.local/state/tandrel/"},
        {"both XDG folders set",
         {{"HOME", "/home/player"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/var/state"}},
         "/cfg/tandrel/settings.txt", "/var/state/tandrel/"},
        {"only the config folder set", {{"HOME", "/home/player"}, {"XDG_CONFIG_HOME", "/cfg"}},
         "/cfg/tandrel/settings.txt", "/home/player/.local/state/tandrel/"},
        {"only the state folder set", {{"HOME", "/home/player"}, {"XDG_STATE_HOME", "/var/state"}},
         "/home/player/.config/tandrel/settings.txt", "/var/state/tandrel/"},
        {"XDG folders set but empty", {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}},
         "/h/.config/tandrel/settings.txt", "/h/.local/state/tandrel/"},
        // Relative XDG folders are to be ignored: they would move with the working folder.
        {"XDG folders relative", {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", "./state"}},
         "/h/.config/tandrel/settings.txt", "/h/.local/state/tandrel/"},
        {"no HOME but both XDG folders", {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/st"}},
         "/cfg/tandrel/settings.txt", "/st/tandrel/"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const GameFolders folders = Found(installed.program, entry.variables);
        EXPECT_EQ(folders.assets, (data / "assets/").string());
        EXPECT_EQ(folders.shippedSettings, (data / "config/settings.txt").string());
        EXPECT_EQ(folders.settings, entry.settings);
        EXPECT_EQ(folders.logs, entry.logs);
    }
}

// Unlike the settings and logs, the maps folder does not depend on an install, so each row is
// tried with both layouts. Without HOME and a data folder it is simply empty.
TEST(GameFolders, TheUsersMapsAreInTheXdgDataFolderInstalledOrNot) {
    TempGameTree tree;
    const Layout installed(tree.root(), true);
    const Layout bare(tree.root() / "elsewhere", false);
    const struct {
        const char* what;
        Variables variables;
        std::string maps;
    } cases[] = {
        {"only HOME", {{"HOME", "/home/player"}}, "/home/player/.local/share/tandrel/maps/"},
        {"the data folder set", {{"HOME", "/home/player"}, {"XDG_DATA_HOME", "/data"}}, "/data/tandrel/maps/"},
        {"the data folder set without HOME", {{"XDG_DATA_HOME", "/data"}}, "/data/tandrel/maps/"},
        {"the data folder empty", {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}}, "/h/.local/share/tandrel/maps/"},
        {"the data folder relative", {{"HOME", "/h"}, {"XDG_DATA_HOME", "data"}}, "/h/.local/share/tandrel/maps/"},
        {"neither", {}, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        GameFolders folders;
        std::string error;
        // The result is not checked: with no variables at all an installed program is refused, and
        // the maps folder is still compared for that row.
        GameFolders::Find(installed.program.string(), Only(entry.variables), folders, error);
        EXPECT_EQ(folders.userMaps, entry.maps);
        // Found does expect success here, even without variables, because the bare layout needs no
        // home.
        EXPECT_EQ(Found(bare.program, entry.variables).userMaps, entry.maps);
    }
}

// The data folder is preferred, whether named or derived from HOME. When neither exists the
// replays go beside the logs, so XDG_STATE_HOME=/st gives /st/tandrel/replays/ and the start is
// not refused for want of a data folder.
TEST(GameFolders, AnInstalledProgramKeepsTheReplaysInTheUsersDataFolder) {
    TempGameTree tree;
    const Layout installed(tree.root(), true);
    const struct {
        const char* what;
        Variables variables;
        std::string replays;
    } cases[] = {
        {"only HOME", {{"HOME", "/home/player"}}, "/home/player/.local/share/tandrel/replays/"},
        {"the data folder set", {{"HOME", "/home/player"}, {"XDG_DATA_HOME", "/data"}}, "/data/tandrel/replays/"},
        {"the data folder relative", {{"HOME", "/h"}, {"XDG_DATA_HOME", "data"}}, "/h/.local/share/tandrel/replays/"},
        {"no HOME and no data folder", {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/st"}},
         "/st/tandrel/replays/"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(Found(installed.program, entry.variables).replays, entry.replays);
    }
}

TEST(GameFolders, TheInstalledDataIsFoundFromTheProgramsOwnFolderNotFromTheWorkingFolder) {
    TempGameTree tree;
    const Layout installed(tree.root() / "opt/somewhere", true);
    fs::create_directories(tree.root() / "elsewhere");
    // Nothing lies near this folder, so a search starting from it would find no data and fall back
    // to the relative source tree paths.
    fs::current_path(tree.root() / "elsewhere");
    const GameFolders folders = Found(installed.program, {{"HOME", "/h"}});
    EXPECT_EQ(folders.assets, (installed.data.lexically_normal() / "assets/").string());
    EXPECT_TRUE(fs::path(folders.assets).is_absolute());
}

// Settings and logs both need a place, so one XDG folder without HOME is not enough, and a
// relative one counts as missing. The error has to name HOME, the one variable that would settle
// both.
TEST(GameFolders, AnInstalledProgramWithNoFolderForTheUsersFilesRefusesToStartSayingWhy) {
    TempGameTree tree;
    const Layout installed(tree.root(), true);
    const Variables cases[] = {
        {},
        {{"HOME", ""}},
        {{"XDG_CONFIG_HOME", "/cfg"}},
        {{"XDG_STATE_HOME", "/st"}},
        {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "relative"}},
    };
    for (const auto& variables : cases) {
        GameFolders folders;
        std::string error;
        EXPECT_FALSE(GameFolders::Find(installed.program.string(), Only(variables), folders, error));
        EXPECT_NE(error.find("HOME is not set"), std::string::npos) << error;
    }
}

// The expected name is that of the test program itself, so renaming the test binary means changing
// it here.
TEST(GameFolders, TheKernelNamesTheRunningProgram) {
    EXPECT_EQ(fs::path(GameFolders::OwnExecutable()).filename(), "tandrel_tests");
    EXPECT_TRUE(fs::path(GameFolders::OwnExecutable()).is_absolute());
}

namespace {

// An installed game's folders in a throw-away tree: the shipped settings in
// data/, the user's to be in home/.config/tandrel/.
struct FirstStart {
    // Only the shipped file is written. The user's folder does not exist yet, so ProvideSettings
    // has to create home/.config/tandrel as well as the file.
    FirstStart() {
        folders.shippedSettings = (tree.root() / "data/config/settings.txt").string();
        folders.settings = (tree.root() / "home/.config/tandrel/settings.txt").string();
        tree.WriteFile("data/config/settings.txt", kShippedText);
    }
    TempGameTree tree;
    GameFolders folders;
};

// Picks out the errors by level and source, so other lines in the log do not disturb the count.
std::vector<std::string> ErrorLines(const CapturedLog& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.find("[ERROR][GameFolders]") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

}  // namespace

TEST(GameFoldersFirstStart, TheShippedSettingsAreCopiedForAUserWhoHasNoneWithTheUsersOwnPermissions) {
    const CapturedLog log;
    FirstStart start;
    // An install may be read-only; the user's copy must still be theirs to change.
    fs::permissions(start.folders.shippedSettings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(start.folders.ProvideSettings());
    EXPECT_EQ(ReadWholeFile(start.folders.settings), kShippedText);
    // The shipped file was made read-only for everyone above; a copy that took over its
    // permissions would lack this bit.
    EXPECT_NE(fs::status(start.folders.settings).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(fs::exists(start.folders.settings + ".new")) << "the copy's temporary file was left";
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[INFO][GameFolders]Created the settings file " +
                              start.folders.settings + " from " + start.folders.shippedSettings),
              1);
}

// The user's text differs from the shipped one, so any overwriting would show, and the log must
// not report a copy that was not made.
TEST(GameFoldersFirstStart, AUsersOwnSettingsAreNeverReplaced) {
    const CapturedLog log;
    FirstStart start;
    start.tree.WriteFile("home/.config/tandrel/settings.txt", "# mine\nfps = 30\n");
    ASSERT_TRUE(start.folders.ProvideSettings());
    EXPECT_EQ(ReadWholeFile(start.folders.settings), "# mine\nfps = 30\n");
    EXPECT_EQ(log.Lines().size(), 1u) << "only the log's own first line";
}

// Both calls succeed without copying. In the second the shipped file is there and could be copied,
// so it is naming a file that prevents it.
TEST(GameFoldersFirstStart, NothingIsCopiedInTheSourceTreeOrForASettingsFileThePlayerNamed) {
    FirstStart start;
    GameFolders sourceTree;
    ASSERT_TRUE(sourceTree.ProvideSettings());
    EXPECT_FALSE(fs::exists(start.tree.root() / "config/settings.txt"));

    start.folders.UseSettingsFile((start.tree.root() / "named.txt").string());
    ASSERT_TRUE(start.folders.ProvideSettings());
    EXPECT_FALSE(fs::exists(start.tree.root() / "named.txt")) << "a named file is the player's to make";
    EXPECT_EQ(start.folders.settings, (start.tree.root() / "named.txt").string());
}

// Each row spoils one step of the copy: reading the shipped file, creating the folder, or writing
// the temporary file. The last is blocked by a folder with something in it, which can neither be
// opened as a file nor removed like an empty one.
TEST(GameFoldersFirstStart, ACopyThatCannotBeMadeStopsTheStartWithOneErrorNamingTheFile) {
    const struct {
        const char* what;
        // Takes the fixture as an argument because each row gets a fresh one, built after the
        // table.
        std::function<void(FirstStart&)> prepare;
        std::string named;
    } cases[] = {
        {"no shipped settings", [](FirstStart& s) { fs::remove(s.folders.shippedSettings); },
         "Couldn't read the shipped settings file "},
        {"shipped settings that are a FIFO, which would block the start",
         [](FirstStart& s) {
             fs::remove(s.folders.shippedSettings);
             // Opening a FIFO for reading waits until someone writes to it, so the file's kind has
             // to be checked before it is opened. A failed ASSERT here leaves only the lambda, not
             // the test.
             ASSERT_EQ(mkfifo(s.folders.shippedSettings.c_str(), 0644), 0);
         },
         "Couldn't read the shipped settings file "},
        {"a file where the settings folder goes",
         [](FirstStart& s) { s.tree.WriteFile("home/.config/tandrel", "in the way"); },
         "Couldn't create the settings folder "},
        {"a folder where the temporary file goes",
         [](FirstStart& s) { fs::create_directories(s.folders.settings + ".new/inside"); },
         "Couldn't write the settings file "},
    };
    const CapturedLog log;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        FirstStart start;
        entry.prepare(start);
        // One log serves all the rows and the errors add up: the third row starts with two. Only
        // the difference tells what this start reported.
        const auto errorsBefore = ErrorLines(log).size();
        EXPECT_FALSE(start.folders.ProvideSettings());
        const auto errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), errorsBefore + 1);
        EXPECT_NE(errors.back().find(entry.named), std::string::npos) << errors.back();
        // Asks for a regular file rather than for mere existence, as what matters is that no
        // settings can be read from there later.
        EXPECT_FALSE(fs::is_regular_file(start.folders.settings)) << "no settings file may be left half made";
    }
}
