#include "core/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/CapturedLog.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"

namespace {

namespace fs = std::filesystem;

const char* const kFile = "../config/settings.txt";

std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Root may write into a read-only directory, so the save runs in a child that
// first gives up root (as "nobody") when the tests run as root.
bool SaveAsAnOrdinaryUser(SettingsFile& file) {
    const uid_t kNobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(2);
        }
        _exit(file.Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child could not give up root";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LineCase {
    const char* what;
    std::string line;
    std::string key;
    std::string value;
};

TEST(SettingsFileParseLine, SplitsEachKindOfLineIntoKeyAndValue) {
    const std::vector<LineCase> cases = {
        {"empty line", "", "", ""},
        {"comment", "# width = 1280", "", ""},
        {"comment without a blank", "#width=1280", "", ""},
        {"blank before #: an entry keyed #", " # width = 1280", "#", "width = 1280"},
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
    SettingsFile file;
};

TEST_F(SettingsFileTest, ReadKeepsEveryEntryAndSkipsCommentsAndBlankLines) {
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
    tree.WriteFile("config/settings.txt", "# comment\r\nfullscreen = TRUE\r\nplayer1.up = W\r\nname = a b \r\n");
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.entries.at("fullscreen"), "TRUE");
    EXPECT_EQ(file.entries.at("player1.up"), "W");
    EXPECT_EQ(file.entries.at("name"), "a b ");
}

TEST_F(SettingsFileTest, ReadAddsToTheEntriesAlreadyThereAndClearsTheModifiedMark) {
    tree.WriteFile("config/settings.txt", "width = 1280\n");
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
    EXPECT_EQ(errors, "Error: Unable to open settings file \"../config/settings.txt\" for reading!\n");
    EXPECT_EQ(file.entries, (std::map<std::string, std::string>{{"fps", "60"}}));
}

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
    file.entries = {{"fps", "60"}, {"width", "800"}, {"height", "480"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "# my settings\nfps = 60\nwidth = 800\n");
}

TEST_F(SettingsFileTest, SaveKeepsBlankLinesKeyOnlyLinesAndKeysItDoesNotHold) {
    tree.WriteFile("config/settings.txt",
                   "#a comment\n\n   \n # spaced\nplayers\nunknown == 7  \nwidth = 1\n\nfps = 2");
    file.entries = {{"width", "1920"}, {"fps", ""}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "#a comment\n\n   \n# = spaced\nplayers\nunknown = 7  \nwidth = 1920\n\nfps\n");
}

TEST_F(SettingsFileTest, SaveDropsTheCarriageReturnsOfAWindowsFile) {
    tree.WriteFile("config/settings.txt", "# comment\r\nwidth = 640\r\n");
    file.entries = {{"width", "800"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "# comment\nwidth = 800\n");
}

TEST_F(SettingsFileTest, SaveWithoutAFileWritesEveryEntrySortedByKey) {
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
    file.fileName = "../nowhere/settings.txt";
    file.entries = {{"fps", "60"}};

    testing::internal::CaptureStderr();
    const bool saved = file.Save();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(saved);
    EXPECT_EQ(errors, "Error: Unable to open settings file \"../nowhere/settings.txt\" for writing!\n");
}

TEST_F(SettingsFileTest, DestroyingAModifiedFileSavesIt) {
    tree.WriteFile("config/settings.txt", "fps = 30\n");
    {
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
    // Entry lines are rewritten as key = value (the " # indented" line is an entry with key "#");
    // the changed one has its new value and the one the file lacked comes last.
    EXPECT_EQ(ReadWholeFile(kFile),
              "# my keys\n\nplayer1.right = H\n# = indented note\nmystery = 42\nplayer2.up = Up\n# last words\n"
              "scale = TRUE\n");
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(LinesOf(ReadWholeFile(kFile)).size(), 8u) << "a second save adds no second scale line";
}

TEST_F(SettingsFileTest, SaveReplacesTheFileKeepingItsPermissionsAndLeavesNothingBesideIt) {
    tree.WriteFile("config/settings.txt", "# mine\nfps = 30\n");
    fs::permissions(tree.root() / "config" / "settings.txt", fs::perms::owner_read | fs::perms::owner_write);
    file.entries = {{"fps", "75"}};

    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadWholeFile(kFile), "# mine\nfps = 75\n");
    EXPECT_EQ(fs::status(kFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FilesIn(tree.root() / "config"), std::vector<std::string>{"settings.txt"});
}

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
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    SettingsFile file;
    file.fileName = kFile;
    file.entries = {{"fps", "75"}};

    EXPECT_FALSE(SaveAsAnOrdinaryUser(file));

    fs::permissions(config, fs::perms::owner_all);
    EXPECT_EQ(ReadWholeFile(config / "settings.txt"), before);
    EXPECT_EQ(FilesIn(config), std::vector<std::string>{"settings.txt"});
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("[ERROR]") != std::string::npos; }),
              1);
    EXPECT_EQ(log.Count(std::string(CapturedLog::kStamp) +
                        "[ERROR][SettingsFile]Couldn't save the settings to ../config/settings.txt: Permission denied; "
                        "the file is left as it was"),
              1);
}

}  // namespace
