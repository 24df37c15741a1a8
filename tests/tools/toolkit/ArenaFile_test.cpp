// The arena descriptions the generator reads: the shipped ones read whole, and
// a slip in a description is refused with the line it is on.
#include "toolkit/ArenaFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tests below make their faulty descriptions by editing this shipped file's text, so changing
// a line they search for, such as "floor: 40 47 58", means changing them too.
const fs::path kFirstArena = fs::path(TANDREL_ARENA_LAYOUTS) / "topdowntest01.arena";

// Keeps the line ends, which several edits below match on. A file that cannot be opened gives an
// empty string, and the first Replaced then fails.
std::string FirstArenaText() {
    std::ifstream in(kFirstArena);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The 1-based number of the first line holding `text`.
int LineOf(const std::string& whole, const std::string& text) {
    const auto at = whole.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return 1 + static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<long>(at), '\n'));
}

// Works on its own copy and changes the first occurrence only. Text that is not found fails the
// test, and replace then throws out_of_range, so a case never runs on an unedited description.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Passes text to ReadArena through a temporary file. Each test gets a new fixture, but several
// reads within one test share `arena` and `error`.
class ArenaFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from overwriting each other's
        // file.
        file = fs::temp_directory_path() / ("arena-file-test-" + std::to_string(getpid()) + ".arena");
    }
    // Removing a file that was never written is no error, so tests that do not call Read can share
    // this.
    void TearDown() override { fs::remove(file); }

    bool Read(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadArena opens it. Opening also truncates, so nothing stays from a
        // longer earlier text.
        std::ofstream(file) << text;
        return ReadArena(file, arena, error);
    }

    fs::path file;
    Arena arena;
    std::string error;
};

}  // namespace

TEST_F(ArenaFileTest, EveryShippedDescriptionReadsWithItsFourStartsAndItsTurrets) {
    ASSERT_EQ(ArenaFiles().size(), 5u);
    for (const fs::path& shipped : ArenaFiles()) {
        SCOPED_TRACE(shipped.filename().string());
        ASSERT_TRUE(ReadArena(shipped, arena, error)) << error;
        EXPECT_FALSE(arena.name.empty());
        EXPECT_EQ(arena.mapFile, shipped.stem().string() + ".tmx");
        EXPECT_FALSE(arena.spawners.empty());
    }
    // `arena` still holds the last description from the loop, so the exact count of spawners below
    // also shows that a read replaces what was there instead of adding to it.
    ASSERT_TRUE(Read(FirstArenaText())) << error;
    EXPECT_EQ(arena.name, "Proving Ground");
    EXPECT_EQ(arena.spawners.size(), 10u);
    // Columns count from 0: a '#', 6 dots, "oo" and 9 dots make 18 cells before the '1'.
    EXPECT_EQ(arena.starts[0].column, 18) << "player 1's digit";
    EXPECT_EQ(arena.starts[0].row, 7);
}

TEST_F(ArenaFileTest, ASlipIsRefusedNamingItsLine) {
    const std::string first = FirstArenaText();
    // Must match a row of the shipped layout exactly. It has 48 cells, so dropping or adding one
    // gives the 47 and 49 expected below, and swapping characters one for one keeps the width
    // right so that only the cell itself is at fault.
    const std::string row = "#......oo.........1...........3........oo......#";
    const struct {
        const char* name;
        std::string text;
        // Where the slip is, and what the error says about it.
        std::string at;
        // Only part of the message, looked for anywhere in it.
        std::string says;
    } cases[] = {
        {"a colour past 255", Replaced(first, "floor: 40 47 58", "floor: 40 47 256"), "floor:", "unreadable value"},
        {"a colour short of its blue", Replaced(first, "floor: 40 47 58", "floor: 40 47"), "floor:", "unreadable"},
        {"a palette of three colours", Replaced(first, ", 20 22 28\n", "\n"), "wall:", "unreadable value"},
        {"an unknown key", Replaced(first, "ring: 200", "rings: 200"), "rings:", "unknown key \"rings\""},
        {"a line without a colon", Replaced(first, "ring: 200", "ring 200"), "ring 200", "expected \"key: value\""},
        {"a turret opening no angle", Replaced(first, "turret E: 1 0 90", "turret E: 1 0 0"), "turret E:",
         "unreadable"},
        {"a turret opening past a full turn", Replaced(first, "turret E: 1 0 90", "turret E: 1 0 361"),
         "turret E:", "unreadable"},
        {"a turret facing nowhere", Replaced(first, "turret E: 1 0 90", "turret E: 0 0 90"), "turret E:",
         "unreadable"},
        {"a row a cell short", Replaced(first, row, row.substr(1)), row.substr(1), "a layout row of 47 cells, not 48"},
        {"a row a cell long", Replaced(first, row, row + "#"), row + "#", "a layout row of 49 cells, not 48"},
        {"an unknown cell", Replaced(first, row, Replaced(row, "oo", "xx")), Replaced(row, "oo", "xx"),
         "unknown cell \"x\""},
        {"a start given twice", Replaced(first, row, Replaced(row, "3", "1")), Replaced(row, "3", "1"),
         "player 1 starts twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.text));
        // Searched in the edited text, since `at` often exists only after the edit.
        const std::string line = "line " + std::to_string(LineOf(c.text, c.at)) + ": ";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the error begins with the line number.
        EXPECT_EQ(error.rfind(line, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(ArenaFileTest, AWholeTurnAndOneDegreeAreOpeningAnglesItTakes) {
    // The two ends of the accepted range; 0 and 361 are refused in the test above.
    for (const char* angle : {"360", "1"}) {
        SCOPED_TRACE(angle);
        EXPECT_TRUE(Read(Replaced(FirstArenaText(), "turret E: 1 0 90", std::string("turret E: 1 0 ") + angle)))
            << error;
    }
}

// Found once the layout is read, so named without a line of their own.
TEST_F(ArenaFileTest, WhatTheDescriptionMissesIsNamed) {
    // The row is cut by searching backwards from before the final "#\n", which finds the end of
    // the row before; the + 2 keeps that row's line end. The start of player 4 gives way to a dot,
    // so the row keeps its width and only the start is missing. The turret cases break the pairing
    // of letters and lines both ways: J loses its line, then K has a line but no letter.
    const std::string first = FirstArenaText();
    const struct {
        const char* name;
        std::string text;
        std::string says;
    } cases[] = {
        {"no layout", first.substr(0, first.find("layout:\n")), "no \"layout:\" line"},
        {"a row short", first.substr(0, first.rfind("#\n", first.size() - 3) + 2), "the layout has 26 rows, not 27"},
        {"no vent line", Replaced(first, "vent: 255 140 40, 255 236 160\n", ""), "no \"vent:\" line before the layout"},
        {"player 4 without a start", Replaced(first, "#......oo.........4", "#......oo.........."),
         "the layout needs a start for each of the 4 players"},
        {"a turret letter without its line", Replaced(first, "turret J: 0 -1 80\n", ""),
         "turret J has no \"turret J:\" line"},
        {"a turret line for no letter", Replaced(first, "turret J: 0 -1 80\n", "turret J: 0 -1 80\nturret K: 0 1 80\n"),
         "a \"turret\" line names a letter the layout does not hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.text));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(ArenaFileTest, AFileThatCannotBeOpenedSaysSo) {
    // Nothing writes a file under this name, so the open itself fails. The whole message is
    // compared, so it carries no line number.
    EXPECT_FALSE(ReadArena(file.string() + ".missing", arena, error));
    EXPECT_EQ(error, "cannot be read");
}
