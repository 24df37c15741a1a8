/*
 * Exercises a settings file that is read into a map of entries, changed with Set, and saved by
 * merging the changes into the text already on disk. Results are compared byte for byte, so
 * comments, line order, separators and line endings are part of what is checked. A save writes a
 * temporary file beside the target, flushes it and renames it over the target; later tests replace
 * these steps to make them fail or fall short. Some saves run in forked children, to give up root
 * or to be killed midway.
 */
#include "core/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <thread>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/CapturedLog.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"

namespace {

namespace fs = std::filesystem;

// Relative on purpose: it resolves against the working directory, which has to lie one level below
// the tree's root for this to name the same file as tree.WriteFile("config/settings.txt").
const char* const kFile = "../config/settings.txt";

// What messages name: the file by its absolute path, as the working directory gives it.
std::string AbsoluteFile() {
    return (fs::current_path().parent_path() / "config" / "settings.txt").string();
}

std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no particular order, so they are sorted to compare with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Root may write into a read-only directory, so the save runs in a child that
// first gives up root (as "nobody") when the tests run as root.
bool SaveAsAnOrdinaryUser(SettingsFile& file) {
    const uid_t kNobody = 65534;
    // The child works on its own copy of the file object. What Save stores there, such as the text
    // of Problem, never reaches the parent, which learns the outcome from the exit status alone.
    const pid_t child = fork();
    if (child == 0) {
        // The group has to go first: once the user id is no longer root's, the process may not
        // change its group.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(2);
        }
        // _exit runs no destructors or exit handlers, so the child can't clean up objects that the
        // parent still uses. Status 0 means saved, 1 a failed save and 2 that root could not be
        // given up.
        _exit(file.Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Status 2 also makes this function return false, which a caller expecting a failed save would
    // take for success. This check keeps the two apart.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child could not give up root";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LineCase {
    const char* what;
    std::string line;
    std::string key;
    std::string value;
};

// The cases fix one rule: skip leading blanks, take the key up to the first blank or '=', skip the
// whole run of blanks and '=', and keep the rest untouched as the value. So "formula = a=b" gives
// "formula" and "a=b". A '#' starts a comment only as the first character that isn't blank.
TEST(SettingsFileParseLine, SplitsEachKindOfLineIntoKeyAndValue) {
    const std::vector<LineCase> cases = {
        {"empty line", "", "", ""},
        {"comment", "# width = 1280", "", ""},
        {"comment without a blank", "#width=1280", "", ""},
        {"indented comment", " # width = 1280", "", ""},
        {"comment indented with a tab", "\t#note", "", ""},
        {"# inside a key", "a#b = 1", "a#b", "1"},
        {"blanks around =", "width = 1280", "width", "1280"},
        {"= alone", "width=1280", "width", "1280"},
        {"one blank", "width 1280", "width", "1280"},
        {"double =", "width == 1280", "width", "1280"},
        {"mixed run of separators", "width \t= =\t 1280", "width", "1280"},
        {"leading blanks", "    width = 1280", "width", "1280"},
        {"leading tab", "\twidth = 1280", "width", "1280"},
        {"trailing blanks stay in the value", "fullscreen = TRUE  ", "fullscreen", "TRUE  "},
        {"inner blanks stay in the value", "name = two  words", "name", "two  words"},
        {"= inside the value", "formula = a=b", "formula", "a=b"},
        {"key only", "width", "width", ""},
        {"key and separators only", "width =  ", "width", ""},
        {"whitespace only", "   \t ", "", ""},
        {"no key before =", "= 1280", "", "1280"},
        {"dotted key", "player1.up = W", "player1.up", "W"},
    };
    const SettingsFile file;
    for (const auto& entry : cases) {
        const auto [key, value] = file.ParseLine(entry.line);
        EXPECT_EQ(key, entry.key) << entry.what;
        EXPECT_EQ(value, entry.value) << entry.what;
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { file.fileName = kFile; }

    TempGameTree tree;
    // Declared after the tree so that it is destroyed before it: a file still marked as modified
    // saves itself in its destructor, and the tree has to be there for that.
    SettingsFile file;
};

TEST_F(SettingsFileTest, ReadKeepsEveryEntryAndSkipsCommentsAndBlankLines) {
    // The last line has neither a value nor a line end. It still becomes an entry, with an empty
    // value.
    tree.WriteFile("config/settings.txt", "# window\n\nwidth = 1280\n  height=720\n   \nfullscreen TRUE\nplayers");

    ASSERT_TRUE(file.Read());

    const std::map<std::string, std::string> expected = {
        {"fullscreen", "TRUE"}, {"height", "720"}, {"players", ""}, {"width", "1280"}};
    EXPECT_EQ(file.entries, expected);
}

TEST_F(SettingsFileTest, ALaterLineOfTheSameKeyWins) {
    tree.WriteFile("config/settings.txt", "fps = 30\nwidth = 800\nfps = 144\n");
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.entries.at("fps"), "144");
    EXPECT_EQ(file.entries.size(), 2u);
}

TEST_F(SettingsFileTest, WindowsLineEndingsReadLikeUnixOnes) {
    // Only the carriage return at the line's end is dropped. The blank before it in the last line
    // belongs to the value, hence "a b " below.
    tree.WriteFile("config/settings.txt", "# comment\r\nfullscreen = TRUE\r\nplayer1.up = W\r\nname = a b \r\n");
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.entries.at("fullscreen"), "TRUE");
    EXPECT_EQ(file.entries.at("player1.up"), "W");
    EXPECT_EQ(file.entries.at("name"), "a b ");
}

TEST_F(SettingsFileTest, ReadAddsToTheEntriesAlreadyThereAndClearsTheModifiedMark) {
    tree.WriteFile("config/settings.txt", "width = 1280\n");
    // The two entries show both sides of the merge: fps is not in the file and stays, while width
    // is and takes the file's 1280 over 640.
    file.entries = {{"fps", "60"}, {"width", "640"}};
    file.modified = true;

    ASSERT_TRUE(file.Read());

    const std::map<std::string, std::string> expected = {{"fps", "60"}, {"width", "1280"}};
    EXPECT_EQ(file.entries, expected);
    EXPECT_FALSE(file.modified);
}

TEST_F(SettingsFileTest, AMissingFileIsReportedOnStandardErrorAndChangesNothing) {
    file.entries = {{"fps", "60"}};

    testing::internal::CaptureStderr();
    const bool read = file.Read();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(read);
    // Standard error says only that the file could not be opened, while Problem below also gives
    // the system's reason.
    EXPECT_EQ(errors, "Error: Unable to open settings file \"" + AbsoluteFile() + "\" for reading!\n");
    EXPECT_EQ(file.entries, (std::map<std::string, std::string>{{"fps", "60"}}));
    EXPECT_EQ(file.Problem(), "Couldn't read the settings file " + AbsoluteFile() + ": No such file or directory");
}

// A key that is absent leaves the target as it was, so a caller can put a default there first. A
// key stored with an empty value is present, and does overwrite the target.
TEST_F(SettingsFileTest, GetCopiesAStoredValueAndLeavesTheTargetAloneOtherwise) {
    file.entries = {{"width", "1280"}, {"players", ""}};
    std::string value = "before";

    file.Get("height", value);
    EXPECT_EQ(value, "before");
    file.Get("width", value);
    EXPECT_EQ(value, "1280");
    file.Get("players", value);
    EXPECT_EQ(value, "");
}

TEST_F(SettingsFileTest, SaveKeepsCommentsAndOrderAndRewritesOnlyTheFilesOwnKeys) {
    tree.WriteFile("config/settings.txt", "# my settings\nfps=30\nwidth 640\n");
    // height is placed in the entries directly and not through Set, so a save into an existing
    // file adds no line for it. A key new to the file gets its line when it was changed with Set,
    // as scale is in the tests below.
    file.entries = {{"fps", "60"}, {"width", "800"}, {"height", "480"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "# my settings\nfps = 60\nwidth = 800\n");
}

TEST_F(SettingsFileTest, SaveKeepsBlankLinesKeyOnlyLinesAndKeysItDoesNotHold) {
    tree.WriteFile("config/settings.txt",
                   "#a comment\n\n   \n # spaced\nplayers\nunknown == 7  \nwidth = 1\n\nfps = 2");
    // An empty value turns "fps = 2" into the bare key, and as that last line had no line end it
    // gets none now. The line of unknown keeps its odd separators and trailing blanks because no
    // entry holds that key.
    file.entries = {{"width", "1920"}, {"fps", ""}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "#a comment\n\n   \n # spaced\nplayers\nunknown == 7  \nwidth = 1920\n\nfps");
}

// The lines differ in their separators and blanks, so a save that rebuilt them all in the "key =
// value" form would show. What decides is whether the parsed value differs from the entry, not how
// the line is written.
TEST_F(SettingsFileTest, EntriesThatDidNotChangeKeepTheirLinesByteForByte) {
    const std::string before =
        "width=1920\nheight 1080\nfps\t60\n\tplayers =\t2 \n  # indented comment\nempty_key =\n"
        "fullscreen == FALSE\nvolume = 40\n";
    tree.WriteFile("config/settings.txt", before);
    ASSERT_TRUE(file.Read());

    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadWholeFile(kFile), before) << "nothing changed";

    file.Set("volume", "50");
    file.Set("width", "1920");
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadWholeFile(kFile),
              "width=1920\nheight 1080\nfps\t60\n\tplayers =\t2 \n  # indented comment\nempty_key =\n"
              "fullscreen == FALSE\nvolume = 50\n")
        << "only the value that changed is rewritten; a value set to what it was is no change";
}

TEST_F(SettingsFileTest, OfAKeyGivenTwiceOnlyTheLineThatCountsIsRewritten) {
    tree.WriteFile("config/settings.txt", "fps = 30\nwidth = 800\nfps=144\n");
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.LineOf("fps"), 3);
    EXPECT_EQ(file.LineOf("width"), 2);
    EXPECT_EQ(file.LineOf("height"), 0);

    file.Set("fps", "60");
    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "fps = 30\nwidth = 800\nfps = 60\n");
}

TEST_F(SettingsFileTest, AWindowsFileStaysAWindowsFile) {
    // Both kinds of line are covered: width is rewritten and has to get its carriage return back,
    // while fps is unchanged and keeps its own.
    tree.WriteFile("config/settings.txt", "# comment\r\nwidth = 640\r\nfps = 60\r\n");
    file.entries = {{"width", "800"}, {"fps", "60"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "# comment\r\nwidth = 800\r\nfps = 60\r\n");
}

TEST_F(SettingsFileTest, AByteOrderMarkBeforeTheFirstKeyIsSkippedAndKept) {
    // The three bytes of the UTF-8 byte order mark. Left in place while parsing, they would become
    // part of the first key, and a lookup of "fps" would find nothing.
    const std::string kMark = "\xEF\xBB\xBF";
    tree.WriteFile("config/settings.txt", kMark + "fps = 30\nwidth = 800\n");
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.entries, (std::map<std::string, std::string>{{"fps", "30"}, {"width", "800"}}));
    EXPECT_EQ(file.LineOf("fps"), 1);

    file.Set("fps", "75");
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadWholeFile(kFile), kMark + "fps = 75\nwidth = 800\n");

    // Only at the very start is it a mark; elsewhere it belongs to the key.
    tree.WriteFile("config/settings.txt", "fps = 30\n" + kMark + "width = 800\n");
    // Read adds to what is there, so the entries of the first half have to go first.
    file.entries.clear();
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.entries.count(kMark + "width"), 1u);
}

TEST_F(SettingsFileTest, ASettingNewToTheFileGoesOnALineOfItsOwnAfterALastLineWithoutItsEnd) {
    // With no line end after 30, plain appending would give "fps = 30scale = TRUE". The save has
    // to end the old line before it adds the new one.
    tree.WriteFile("config/settings.txt", "fps = 30");
    ASSERT_TRUE(file.Read());
    file.Set("scale", "TRUE");

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "fps = 30\nscale = TRUE\n");
}

TEST_F(SettingsFileTest, AFileUpToTheSizeLimitIsReadAndOneByteMoreIsRefused) {
    const std::string entry = "fps = 60\n";
    // The padding is one long comment line that fills the file up to the limit. The entry takes 9
    // bytes, so 65527 characters of padding make 65536, which is still read; one more '#' makes
    // 65537, which is refused.
    const std::string padding(SettingsFile::kMaxBytes - entry.size(), '#');
    tree.WriteFile("config/settings.txt", entry + padding);
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.entries.at("fps"), "60");

    const CapturedLog log;
    file.fileName = (tree.root() / "config" / "settings.txt").string();
    tree.WriteFile("config/settings.txt", entry + padding + "#");
    // Emptied so that the check below can tell that a refused file leaves no entries behind, not
    // even the fps line at its start.
    file.entries.clear();
    EXPECT_FALSE(file.Read());
    EXPECT_TRUE(file.entries.empty());
    const std::string problem = "Couldn't read the settings file " + file.fileName + ": it is larger than 65536 "
                                "bytes, far more than settings take";
    EXPECT_EQ(file.Problem(), problem);
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[ERROR][SettingsFile]" + problem), 1);
}

TEST_F(SettingsFileTest, ADeviceThatNeverEndsIsRefusedAtOnce) {
    // Its reported size can't be relied on and reading it never reaches an end, so it has to be
    // turned away for its kind before anything is read.
    file.fileName = "/dev/zero";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Read());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(file.entries.empty());
    EXPECT_EQ(file.Problem(), "Couldn't read the settings file /dev/zero: not a regular file");
}

TEST_F(SettingsFileTest, SaveWithoutAFileWritesEveryEntrySortedByKey) {
    // Makes the config folder without a settings file in it. With no text to merge into, the save
    // writes the entries themselves, in the order of the map's keys, and a key with an empty value
    // stands alone on its line.
    tree.WriteFile("config/.keep", "");
    file.entries = {{"width", "800"}, {"fps", "60"}, {"height", "480"}, {"players", ""}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "fps = 60\nheight = 480\nplayers\nwidth = 800\n");
}

TEST_F(SettingsFileTest, WhatSaveWritesReadsBackTheSame) {
    tree.WriteFile("config/.keep", "");
    file.entries = {{"fullscreen", "TRUE"}, {"name", "two words"}, {"fps", "60"}};
    ASSERT_TRUE(file.Save());

    SettingsFile reread;
    reread.fileName = kFile;
    ASSERT_TRUE(reread.Read());
    EXPECT_EQ(reread.entries, file.entries);
}

TEST_F(SettingsFileTest, SaveIntoAMissingDirectoryIsReportedOnStandardError) {
    // That the file is missing is no failure by itself, since a save may create it. The save fails
    // at its next step, when the missing folder leaves no place for the temporary file, and
    // Problem names that step.
    file.fileName = "../nowhere/settings.txt";
    file.entries = {{"fps", "60"}};

    testing::internal::CaptureStderr();
    const bool saved = file.Save();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(saved);
    const std::string absolute = (fs::current_path().parent_path() / "nowhere" / "settings.txt").string();
    EXPECT_EQ(errors, "Error: Unable to open settings file \"" + absolute + "\" for writing!\n");
    EXPECT_EQ(file.Problem(), "Couldn't save the settings to " + absolute +
                                  ": No such file or directory while creating a new file beside it; the file is left "
                                  "as it was");
}

TEST_F(SettingsFileTest, DestroyingAModifiedFileSavesIt) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    {
        // The inner block ends this object's life before the check. The mark is set by hand
        // because assigning to the entries directly doesn't go through Set.
        SettingsFile modifiedFile;
        modifiedFile.fileName = kFile;
        modifiedFile.entries = {{"fps", "75"}};
        modifiedFile.modified = true;
    }
    EXPECT_EQ(ReadWholeFile(kFile), "fps = 75\n");
}

TEST_F(SettingsFileTest, DestroyingAnUnmodifiedFileWritesNothing) {
    tree.WriteFile("config/settings.txt", "fps=30\n");
    {
        SettingsFile unmodified;
        unmodified.fileName = kFile;
        // The entry differs from the file, but without the mark the destructor doesn't save. The
        // missing blanks in "fps=30" would also give away a rewrite.
        unmodified.entries = {{"fps", "75"}};
    }
    EXPECT_EQ(ReadWholeFile(kFile), "fps=30\n");
}

TEST_F(SettingsFileTest, ChangesMadeInTheGameAreSavedKeepingEveryOtherLineAsItWas) {
    const std::string before =
        "# my keys\n\nplayer1.right=D\n  # indented note\nmystery = 42\nplayer2.up = Up\n# last words\n";
    tree.WriteFile("config/settings.txt", before);
    ASSERT_TRUE(file.Read());
    ASSERT_FALSE(file.modified);

    file.Set("player1.right", "H");
    file.Set("scale", "TRUE");

    EXPECT_TRUE(file.modified);
    ASSERT_TRUE(file.Save());
    // The changed line has its new value and the one the file lacked comes last.
    EXPECT_EQ(ReadWholeFile(kFile),
              "# my keys\n\nplayer1.right = H\n  # indented note\nmystery = 42\nplayer2.up = Up\n# last words\n"
              "scale = TRUE\n");
    // The first save put scale into the file, so the second has to find that line again instead of
    // appending one. The eight lines are the seven from before, counting the blank one, and scale.
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(LinesOf(ReadWholeFile(kFile)).size(), 8u) << "a second save adds no second scale line";
}

TEST_F(SettingsFileTest, SaveReplacesTheFileKeepingItsPermissionsAndLeavesNothingBesideIt) {
    tree.WriteFile("config/settings.txt", "# mine\nfps = 30\n");
    // Differs from what a newly created file gets, which group and others may read. The save puts
    // a new file in the old one's place, so it has to carry these permissions over to it.
    fs::permissions(tree.root() / "config" / "settings.txt", fs::perms::owner_read | fs::perms::owner_write);
    file.entries = {{"fps", "75"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "# mine\nfps = 75\n");
    EXPECT_EQ(fs::status(kFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FilesIn(tree.root() / "config"), std::vector<std::string>{"settings.txt"});
}

// Renaming over the link's own path would replace the link and leave real.txt with its old text.
// The save therefore has to work on the file at the link's end.
TEST_F(SettingsFileTest, SavingThroughALinkReplacesTheFileItPointsAtAndKeepsTheLink) {
    tree.WriteFile("elsewhere/real.txt", "fps = 30\n");
    fs::create_directories(tree.root() / "config");
    fs::create_symlink(tree.root() / "elsewhere" / "real.txt", tree.root() / "config" / "settings.txt");
    file.entries = {{"fps", "75"}};

    ASSERT_TRUE(file.Save());

    EXPECT_TRUE(fs::is_symlink(kFile));
    EXPECT_EQ(ReadWholeFile(tree.root() / "elsewhere" / "real.txt"), "fps = 75\n");
}

TEST(SettingsFileSave, AFailedSaveLogsOneErrorAndLeavesTheOldFileAsItWas) {
    const CapturedLog log;
    const fs::path config = fs::path("..") / "config";
    fs::create_directories(config);
    const std::string before = "# the user's own\nfps=30\nunknown = kept\n";
    std::ofstream(config / "settings.txt") << before;
    // The tree is private to its owner; the child must still reach the file.
    // The file itself stays writable, so only writing in place could change it.
    fs::permissions("..", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(config / "settings.txt", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                                 fs::perms::others_exec));
    // Nobody may write in the folder, so no temporary file can be made there. A save that fell
    // back to writing into settings.txt itself would still succeed, and the test would catch it.
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    SettingsFile file;
    file.fileName = kFile;
    file.entries = {{"fps", "75"}};

    EXPECT_FALSE(SaveAsAnOrdinaryUser(file));

    // Removing a file takes write permission on its folder, so the owner gets that back before the
    // test ends.
    fs::permissions(config, fs::perms::owner_all);
    EXPECT_EQ(ReadWholeFile(config / "settings.txt"), before);
    EXPECT_EQ(FilesIn(config), std::vector<std::string>{"settings.txt"});
    // The log is checked instead of Problem because the save ran in the child, and its copy of the
    // file object ended with it.
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("[ERROR]") != std::string::npos; }),
              1);
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[ERROR][SettingsFile]Couldn't save the settings to " +
                        AbsoluteFile() + ": Permission denied while creating a new file beside it; the file is left "
                        "as it was"),
              1);
}


// With no earlier file there are no permissions to take over, so the save has to choose them
// itself: 0644.
TEST_F(SettingsFileTest, ANewFileIsReadableByAllAndWritableByItsOwner) {
    tree.WriteFile("config/.keep", "");
    file.entries = {{"fps", "60"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(fs::status(kFile).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SettingsFileTest, ALinkWhereTheOldTemporaryNameWasIsNeitherFollowedNorLeftInPlaceOfTheFile) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    tree.WriteFile("elsewhere/victim.txt", "the victim's own\n");
    const fs::path victim = tree.root() / "elsewhere" / "victim.txt";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
    // A save that opened this fixed name would write through the link into the victim and could
    // change its permissions too. Both are compared afterwards, along with the settings file not
    // having become a link itself.
    fs::create_symlink(victim, tree.root() / "config" / "settings.txt.saving");
    file.entries = {{"fps", "75"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(victim), "the victim's own\n");
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::is_symlink(kFile));
    EXPECT_EQ(ReadWholeFile(kFile), "fps = 75\n");
}

TEST_F(SettingsFileTest, TheLeftoversOfInterruptedSavesAreRemovedAndNothingElse) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    tree.WriteFile("config/settings.txt.saving", "an old save's\n");
    tree.WriteFile("config/settings.txt.saving-Ab12Cd", "a killed save's\n");
    tree.WriteFile("config/other.txt.saving-Ab12Cd", "not ours\n");
    tree.WriteFile("config/settings.txt.bak", "the user's copy\n");
    tree.WriteFile("elsewhere/target.txt", "linked to\n");
    fs::create_symlink(tree.root() / "elsewhere" / "target.txt", tree.root() / "config" / "settings.txt.saving-link");
    fs::create_directories(tree.root() / "config" / "settings.txt.saving-folder");

    // The three are settings.txt.saving, the one ending in -Ab12Cd, and the link, which is removed
    // without touching its target. Another file's temporary, the .bak copy and a folder with a
    // matching name all stay.
    EXPECT_EQ(file.RemoveStrayTemporaries(), 3);

    EXPECT_EQ(FilesIn(tree.root() / "config"),
              (std::vector<std::string>{"other.txt.saving-Ab12Cd", "settings.txt", "settings.txt.bak",
                                        "settings.txt.saving-folder"}));
    EXPECT_EQ(ReadWholeFile(tree.root() / "elsewhere" / "target.txt"), "linked to\n");
    EXPECT_EQ(file.RemoveStrayTemporaries(), 0);
}

// A rename asks for write permission on the folder and not on the file it replaces, so the system
// would let this save through. The save has to look at the file's own permissions and refuse by
// itself.
TEST_F(SettingsFileTest, AFileTheUserMadeReadOnlyIsNeverWrittenAndSaidSoOnce) {
    const std::string before = "# mine\nfps = 30\n";
    tree.WriteFile("config/settings.txt", before);
    ASSERT_TRUE(file.Read());
    EXPECT_FALSE(file.ReadOnly());
    const CapturedLog log;
    file.fileName = (tree.root() / "config" / "settings.txt").string();
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file.fileName, readOnly);
    EXPECT_TRUE(file.ReadOnly());
    file.Set("fps", "75");

    EXPECT_FALSE(file.Save());
    // The second attempt fails as well but logs nothing new, which the count of one warning below
    // depends on.
    EXPECT_FALSE(file.Save());

    EXPECT_EQ(ReadWholeFile(file.fileName), before);
    EXPECT_EQ(fs::status(file.fileName).permissions(), readOnly);
    const std::string problem =
        "The settings file " + file.fileName + " is read-only, so the settings changed in the game are not saved";
    EXPECT_EQ(file.Problem(), problem);
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[WARNING][SettingsFile]" + problem), 1);
    EXPECT_EQ(FilesIn(tree.root() / "config"), std::vector<std::string>{"settings.txt"});
}

// The answer comes from the owner's write bit, not from whether this process could write. Root,
// for one, could write in each of these cases, so a test run as root would otherwise see other
// results.
TEST_F(SettingsFileTest, OnlyTheOwnersWritePermissionMakesAFileWritable) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    const fs::path path = tree.root() / "config" / "settings.txt";
    fs::permissions(path, fs::perms::owner_write);
    EXPECT_FALSE(file.ReadOnly()) << "writable by its owner alone";
    fs::permissions(path, fs::perms::all & ~fs::perms::owner_write);
    EXPECT_TRUE(file.ReadOnly()) << "writable by everyone but its owner";
    fs::remove(path);
    EXPECT_FALSE(file.ReadOnly()) << "no file: a save makes one";
}

TEST_F(SettingsFileTest, AReadOnlyFileBehindALinkIsNotWrittenEither) {
    tree.WriteFile("elsewhere/real.txt", "fps = 30\n");
    fs::create_directories(tree.root() / "config");
    // The permissions that count are those of the file at the link's end, so the link has to be
    // followed for this check as it is for the save.
    fs::permissions(tree.root() / "elsewhere" / "real.txt", fs::perms::owner_read);
    fs::create_symlink(tree.root() / "elsewhere" / "real.txt", tree.root() / "config" / "settings.txt");
    file.entries = {{"fps", "75"}};

    EXPECT_TRUE(file.ReadOnly());
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(ReadWholeFile(tree.root() / "elsewhere" / "real.txt"), "fps = 30\n");
    EXPECT_TRUE(fs::is_symlink(kFile));
}

// The steps a save took, as the seams below saw them.
std::vector<std::string> stepsTaken;
// Counts from zero in the order the steps are taken; -1 matches none. The value outlives a test,
// so a test that uses the recorded steps sets it first.
int failingStep = -1;
int stepCount = 0;
int failWith = 0;

// Records the step and fails it (with failWith) when it is the one chosen.
bool Fails(const std::string& step) {
    stepsTaken.push_back(step);
    // The count goes up whether or not the step fails. errno is set here because a step that fails
    // on purpose skips the real call, which would have set it.
    if (stepCount++ == failingStep) {
        errno = failWith;
        return true;
    }
    return false;
}

// Wraps each step so that it is recorded first and then either fails with -1 or goes on to the
// real system call. The lambdas capture nothing and work through the globals above. The record is
// cleared here, but the choice of failing step and error is left to the test.
SettingsFile::SaveSteps RecordedSteps() {
    stepsTaken.clear();
    stepCount = 0;
    SettingsFile::SaveSteps steps;
    steps.createTemporary = [](char* pathTemplate) {
        return Fails("create") ? -1 : SettingsFile::kSystemSteps.createTemporary(pathTemplate);
    };
    steps.write = [](int descriptor, const void* data, std::size_t size) -> ssize_t {
        return Fails("write") ? -1 : SettingsFile::kSystemSteps.write(descriptor, data, size);
    };
    steps.sync = [](int descriptor) { return Fails("sync") ? -1 : SettingsFile::kSystemSteps.sync(descriptor); };
    steps.rename = [](const char* from, const char* to) {
        return Fails("rename") ? -1 : SettingsFile::kSystemSteps.rename(from, to);
    };
    steps.syncFolder = [](const char* folder) {
        return Fails(std::string("sync folder ") + folder) ? -1 : SettingsFile::kSystemSteps.syncFolder(folder);
    };
    return steps;
}

// The order is what protects the settings. Flushing before the rename keeps the name from pointing
// at data that never reached the disk, and flushing the folder afterwards makes the rename itself
// last.
TEST_F(SettingsFileTest, ASaveCreatesWritesFlushesRenamesAndFlushesTheFolderInThatOrder) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    file.entries = {{"fps", "75"}};
    failingStep = -1;
    file.steps = RecordedSteps();

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(stepsTaken, (std::vector<std::string>{"create", "write", "sync", "rename", "sync folder ../config"}));
    EXPECT_EQ(ReadWholeFile(kFile), "fps = 75\n");
}

struct FailedStepCase {
    // Position in the save: 0 creates, 1 writes, 2 flushes, 3 renames and 4 flushes the folder.
    // Only a failure at 4 comes after the rename, so only there is the new text in place.
    int step;
    int error;
    std::string logged;
    // Whether the new settings are in place after all.
    bool replaced;
};

TEST_F(SettingsFileTest, AFailureInAnyStepOfASaveIsReportedAndOnlyAfterTheRenameChangesTheFile) {
    const std::vector<FailedStepCase> cases = {
        {0, EACCES, "Permission denied while creating a new file beside it; the file is left as it was", false},
        {1, ENOSPC, "No space left on device while writing the new file; the file is left as it was", false},
        {2, EIO, "Input/output error while flushing the new file to disk; the file is left as it was", false},
        {3, EXDEV,
         "Invalid cross-device link while putting the new file in the old one's place; the file is left as it was",
         false},
        {4, EIO,
         "Input/output error while flushing its folder to disk; the new settings are in place but may not outlast a "
         "power cut",
         true},
    };
    const std::string before = "# mine\nfps = 30\n";
    const CapturedLog log;
    for (const auto& failed : cases) {
        SCOPED_TRACE(failed.logged);
        // Written anew for each case, because the last one does change the file.
        tree.WriteFile("config/settings.txt", before);
        SettingsFile saved;
        saved.fileName = (tree.root() / "config" / "settings.txt").string();
        saved.entries = {{"fps", "75"}};
        failingStep = failed.step;
        failWith = failed.error;
        saved.steps = RecordedSteps();

        testing::internal::CaptureStderr();
        EXPECT_FALSE(saved.Save());
        testing::internal::GetCapturedStderr();

        // A failing rename, for example, is step 3, so four steps are on record and the folder is
        // not flushed.
        EXPECT_EQ(stepsTaken.size(), static_cast<std::size_t>(failed.step + 1)) << "the save stops at the failure";
        const std::string problem = "Couldn't save the settings to " + saved.fileName + ": " + failed.logged;
        EXPECT_EQ(saved.Problem(), problem);
        // One log serves all the cases. The count is still one for each, as the texts differ: two
        // cases share an error code but name different steps.
        EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) + "[ERROR][SettingsFile]" + problem), 1);
        EXPECT_EQ(ReadWholeFile(saved.fileName), failed.replaced ? "# mine\nfps = 75\n" : before);
        EXPECT_EQ(FilesIn(tree.root() / "config"), std::vector<std::string>{"settings.txt"})
            << "no temporary file is left";
    }
}

// Every call writes one byte, or is interrupted before it writes any.
int writeCalls = 0;

TEST_F(SettingsFileTest, ShortAndInterruptedWritesAreCarriedOnUntilAllIsWritten) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    file.entries = {{"fps", "75"}};
    writeCalls = 0;
    file.steps.write = [](int descriptor, const void* data, std::size_t) -> ssize_t {
        // Even calls are interrupted and odd ones write a single byte, so the 9 bytes of "fps =
        // 75" and its line end take 18 calls. The save has to move on by what was written and
        // repeat an interrupted call.
        if (writeCalls++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(descriptor, data, 1);
    };

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "fps = 75\n");
}

TEST_F(SettingsFileTest, AWriteThatWritesNothingFailsTheSaveInsteadOfLoopingForever) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    file.entries = {{"fps", "75"}};
    // Returning 0 is no error to the system and sets no errno, so the save has to supply the
    // input/output error that Problem reports.
    file.steps.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
    const CapturedLog log;
    file.fileName = (tree.root() / "config" / "settings.txt").string();

    EXPECT_FALSE(file.Save());

    EXPECT_EQ(ReadWholeFile(file.fileName), "fps = 30\n");
    EXPECT_EQ(file.Problem(), "Couldn't save the settings to " + file.fileName +
                                  ": Input/output error while writing the new file; the file is left as it was");
}

// Writing the entries afresh is right only when there is no file. Doing the same for one that is
// there but can't be read would drop its comments and the keys the entries don't hold.
TEST_F(SettingsFileTest, AFileThatIsThereButCannotBeReadIsNotReplacedBySortedEntries) {
    // A folder in the file's place can be neither read nor renamed over.
    fs::create_directories(tree.root() / "config" / "settings.txt");
    file.entries = {{"fps", "75"}};
    const CapturedLog log;
    file.fileName = (tree.root() / "config" / "settings.txt").string();

    EXPECT_FALSE(file.Save());

    EXPECT_EQ(file.Problem(), "Couldn't save the settings to " + file.fileName +
                                  ": not a regular file while reading the file as it is; the file is left as it was");
    EXPECT_TRUE(fs::is_directory(file.fileName));
}

TEST_F(SettingsFileTest, SavesKilledAtAnyMomentLeaveTheFileWholeAndTheirLeftoversGoAtTheNextStart) {
    const std::string before = "# mine\nfps = 30\n";
    tree.WriteFile("config/settings.txt", before);
    // The only texts a reader may ever find: the one from the start, or the result of either save
    // the child alternates between. An empty or cut-off file is not among them.
    const std::set<std::string> whole = {before, "# mine\nfps = 1\n", "# mine\nfps = 2\n"};
    // The fixed seed repeats the same delays, from 0 to 3 milliseconds, but where in a save a kill
    // lands still depends on how the system schedules the child.
    std::mt19937 random(20);
    std::uniform_int_distribution<int> delay(0, 3000);
    const int kKills = 60;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = fork();
        if (saver == 0) {
            // The child never leaves this loop, so it can't run on into the rest of the test; the
            // kill is what ends it. The value changes every round, so each save has something to
            // write.
            for (int round = 0;; ++round) {
                file.entries = {{"fps", round % 2 ? "1" : "2"}};
                file.Save();
            }
        }
        // The moment of the kill is what varies: anywhere in a save, or between two.
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(saver, SIGKILL);
        // Waits until the child is really gone, so that nothing is still saving while the file is
        // read or when the next child starts.
        waitpid(saver, nullptr, 0);
        ASSERT_EQ(whole.count(ReadWholeFile(kFile)), 1u) << "after kill " << kill << ": " << ReadWholeFile(kFile);
    }

    // About one kill in three falls inside a save, leaving its temporary file.
    EXPECT_GT(file.RemoveStrayTemporaries(), 0) << "no kill fell inside a save";

    EXPECT_EQ(FilesIn(tree.root() / "config"), std::vector<std::string>{"settings.txt"});
}

}  // namespace
