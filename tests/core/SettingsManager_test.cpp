#include "core/SettingsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/Debug.h"
#include "support/FixedClock.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"

namespace {

const char* const kSettingsFile = "config/settings.txt";
const char* const kStamp = "[10:20:30]";

struct Binding {
    const char* player;
    const char* action;
    sf::Keyboard::Key key;
    const char* name;
};

// The bindings of the shipped settings file, which also serve as the base of
// the files written here.
const std::vector<Binding> kShippedBindings = {
    {"player1", "up", sf::Keyboard::W, "W"},
    {"player1", "left", sf::Keyboard::A, "A"},
    {"player1", "down", sf::Keyboard::S, "S"},
    {"player1", "right", sf::Keyboard::D, "D"},
    {"player1", "deflect", sf::Keyboard::Q, "Q"},
    {"player1", "dash", sf::Keyboard::E, "E"},
    {"player2", "up", sf::Keyboard::Up, "Up"},
    {"player2", "left", sf::Keyboard::Left, "Left"},
    {"player2", "down", sf::Keyboard::Down, "Down"},
    {"player2", "right", sf::Keyboard::Right, "Right"},
    {"player2", "deflect", sf::Keyboard::RControl, "RControl"},
    {"player2", "dash", sf::Keyboard::RShift, "RShift"},
    {"player3", "up", sf::Keyboard::I, "I"},
    {"player3", "left", sf::Keyboard::J, "J"},
    {"player3", "down", sf::Keyboard::K, "K"},
    {"player3", "right", sf::Keyboard::L, "L"},
    {"player3", "deflect", sf::Keyboard::U, "U"},
    {"player3", "dash", sf::Keyboard::O, "O"},
    {"player4", "up", sf::Keyboard::Numpad8, "Numpad8"},
    {"player4", "left", sf::Keyboard::Numpad4, "Numpad4"},
    {"player4", "down", sf::Keyboard::Numpad5, "Numpad5"},
    {"player4", "right", sf::Keyboard::Numpad6, "Numpad6"},
    {"player4", "deflect", sf::Keyboard::Numpad7, "Numpad7"},
    {"player4", "dash", sf::Keyboard::Numpad9, "Numpad9"},
};

// A value of nullopt leaves the key out of the file.
using Changes = std::map<std::string, std::optional<std::string>>;

std::string SettingsText(const Changes& changes) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"fps", "60"}, {"width", "1920"}, {"height", "1080"}, {"fullscreen", "FALSE"}, {"players", "2"}};
    for (const auto& binding : kShippedBindings) {
        lines.emplace_back(std::string(binding.player) + "." + binding.action, binding.name);
    }
    std::set<std::string> written;
    std::ostringstream text;
    text << "# written by the test\n";
    for (const auto& [key, value] : lines) {
        const auto change = changes.find(key);
        if (change == changes.end()) {
            text << key << " = " << value << "\n";
        } else if (change->second) {
            text << key << " = " << *change->second << "\n";
        }
        written.insert(key);
    }
    for (const auto& [key, value] : changes) {
        if (!written.count(key) && value) {
            text << key << " = " << *value << "\n";
        }
    }
    return text.str();
}

std::string LastLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        last = line;
    }
    return last;
}

class SettingsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        systemClock = Debug::localTime;
        StopLogClockAt(10, 20, 30);
        ASSERT_TRUE(Debug::Init());
    }
    void TearDown() override {
        Debug::logFile.close();
        Debug::localTime = systemClock;
    }

    bool LoadWith(const Changes& changes) {
        tree.WriteFile(kSettingsFile, SettingsText(changes));
        return settings->Load();
    }
    std::string LastLogLine() const { return LastLine(tree.ReadLog()); }

    TempGameTree tree;
    SettingsManager* settings = SettingsManager::Instance();
    Debug::LocalTimeSource systemClock = nullptr;
};

TEST_F(SettingsManagerTest, TheShippedSettingsLoadWithEveryPlayersSixBindings) {
    tree.CopyShippedSettings();

    ASSERT_TRUE(settings->Load());

    for (const auto& binding : kShippedBindings) {
        EXPECT_EQ(settings->GetKeybind(binding.player, binding.action), binding.key)
            << binding.player << "." << binding.action;
    }
    EXPECT_EQ(settings->fps, 60u);
    EXPECT_EQ(settings->width, 1920u);
    EXPECT_EQ(settings->height, 1080u);
    EXPECT_FALSE(settings->fullscreen);
    EXPECT_EQ(settings->players, 2u);
    EXPECT_EQ(settings->volume, 40u);
    EXPECT_FALSE(settings->outlines);
    EXPECT_EQ(LastLogLine(), std::string(kStamp) + "[INFO][SettingsManager]Loaded settings file");
}

TEST_F(SettingsManagerTest, EveryBindingIsStoredUnderItsOwnPlayerAndAction) {
    // Each setting names a different key, so a binding stored in the wrong place shows.
    Changes changes;
    std::map<std::pair<std::string, std::string>, sf::Keyboard::Key> expected;
    char letter = 'A';
    for (const auto& binding : kShippedBindings) {
        changes[std::string(binding.player) + "." + binding.action] = std::string(1, letter);
        expected[{binding.player, binding.action}] = static_cast<sf::Keyboard::Key>(letter - 'A');
        ++letter;
    }
    // P, the pause key's default, is among the letters bound here.
    changes["pause"] = "F1";

    ASSERT_TRUE(LoadWith(changes));

    for (const auto& [names, key] : expected) {
        EXPECT_EQ(settings->GetKeybind(names.first, names.second), key) << names.first << "." << names.second;
    }
}

TEST_F(SettingsManagerTest, UnboundPlayersAndActionsThrow) {
    ASSERT_TRUE(LoadWith({}));
    EXPECT_THROW(settings->GetKeybind("player5", "up"), std::out_of_range);
    EXPECT_THROW(settings->GetKeybind("player1", "jump"), std::out_of_range);
    EXPECT_THROW(settings->GetKeybind("Player1", "up"), std::out_of_range);
}

struct NumberCase {
    const char* key;
    const char* value;
    unsigned int SettingsManager::*member;
    unsigned int expected;
};

TEST_F(SettingsManagerTest, NumbersAreReadUpToTheFirstCharacterThatIsNoDigit) {
    const std::vector<NumberCase> cases = {
        {"fps", "30fps", &SettingsManager::fps, 30},
        {"fps", "144", &SettingsManager::fps, 144},
        {"fps", "letters", &SettingsManager::fps, 0},
        {"fps", "0", &SettingsManager::fps, 0},
        {"fps", "", &SettingsManager::fps, 0},
        {"width", "1280px", &SettingsManager::width, 1280},
        {"height", "720 pixels", &SettingsManager::height, 720},
        {"width", "16384", &SettingsManager::width, 16384},
        {"height", "1", &SettingsManager::height, 1},
        {"players", "4", &SettingsManager::players, 4},
        {"players", "3 players", &SettingsManager::players, 3},
        {"players", "+1", &SettingsManager::players, 1},
    };
    for (const auto& number : cases) {
        EXPECT_TRUE(LoadWith({{number.key, number.value}})) << number.key << " = " << number.value;
        EXPECT_EQ(settings->*number.member, number.expected) << number.key << " = " << number.value;
    }
}

struct RefusedCase {
    const char* key;
    const char* value;
    const char* reason;
};

TEST_F(SettingsManagerTest, WindowSidesAndPlayerCountsThatCannotBePlayedAreRefusedQuotingTheSetting) {
    const char* const kWidth = " is refused: the window's width must be a whole number of pixels from 1 to 16384";
    const char* const kHeight = " is refused: the window's height must be a whole number of pixels from 1 to 16384";
    const char* const kPlayers = " is refused: from 1 to 4 players play";
    const std::vector<RefusedCase> cases = {
        {"width", "0", kWidth},
        {"width", "wide", kWidth},
        {"width", "-5", kWidth},
        {"width", "16385", kWidth},
        {"width", "65536", kWidth},
        {"width", "99999999999", kWidth},
        {"height", "", kHeight},
        {"height", "-1", kHeight},
        {"height", "-1080", kHeight},
        {"players", "0", kPlayers},
        {"players", "none", kPlayers},
        {"players", "two", kPlayers},
        {"players", "-1", kPlayers},
        {"players", "-2147483648", kPlayers},
    };
    for (const auto& refused : cases) {
        const std::string setting = std::string(refused.key) + " = \"" + refused.value + "\"";
        EXPECT_FALSE(LoadWith({{refused.key, refused.value}})) << setting;
        EXPECT_EQ(LastLogLine(),
                  std::string(kStamp) + "[ERROR][SettingsManager]The setting " + setting + refused.reason);
    }
}

TEST_F(SettingsManagerTest, MoreThanFourPlayersAreCutToFourWithOneWarning) {
    for (const char* value : {"5", "4294967295"}) {
        ASSERT_TRUE(LoadWith({{"players", value}})) << value;
        EXPECT_EQ(settings->players, 4u) << value;
        const auto log = LinesOf(tree.ReadLog());
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], std::string(kStamp) + "[WARNING][SettingsManager]The setting players = \"" +
                                           value + "\" asks for more players than there are key bindings; at "
                                           "most four play");
        EXPECT_EQ(log.back(), std::string(kStamp) + "[INFO][SettingsManager]Loaded settings file");
    }
}

struct FullscreenCase {
    std::string value;
    bool fullscreen;
};

struct ScaleCase {
    std::string value;
    bool scale;
};

TEST_F(SettingsManagerTest, ScalingIsOffWhenAbsentAndOnOnlyForTrueInCapitals) {
    ASSERT_TRUE(LoadWith({{"scale", std::nullopt}}));
    EXPECT_FALSE(settings->scale) << "absent";
    const std::vector<ScaleCase> cases = {{"TRUE", true}, {"true", false}, {"TRUE ", false}, {"FALSE", false}};
    for (const auto& entry : cases) {
        ASSERT_TRUE(LoadWith({{"scale", entry.value}})) << '"' << entry.value << '"';
        EXPECT_EQ(settings->scale, entry.scale) << '"' << entry.value << '"';
    }
}

TEST_F(SettingsManagerTest, OnlyTheExactValueTrueInCapitalsGivesFullScreen) {
    const std::vector<FullscreenCase> cases = {
        {"TRUE", true},
        {"true", false},
        {"True", false},
        {"TRUE ", false},
        {"TRUEx", false},
        {"FALSE", false},
        {"1", false},
        // Blanks after "=" are part of the separator, not of the value.
        {"  TRUE", true},
    };
    for (const auto& entry : cases) {
        ASSERT_TRUE(LoadWith({{"fullscreen", entry.value}})) << '"' << entry.value << '"';
        EXPECT_EQ(settings->fullscreen, entry.fullscreen) << '"' << entry.value << '"';
    }
}

TEST_F(SettingsManagerTest, AbsentKeysKeepTheConstructionValues) {
    ASSERT_TRUE(LoadWith({{"fps", std::nullopt},
                          {"width", std::nullopt},
                          {"height", std::nullopt},
                          {"fullscreen", std::nullopt},
                          {"players", std::nullopt}}));
    EXPECT_EQ(settings->fps, 60u);
    EXPECT_EQ(settings->width, 720u);
    EXPECT_EQ(settings->height, 480u);
    EXPECT_FALSE(settings->fullscreen);
    EXPECT_EQ(settings->players, 1u);
}

TEST_F(SettingsManagerTest, WithoutVolumeAndOutlinesTheMusicIsAlmostSilentAndOutlinesAreDrawn) {
    ASSERT_TRUE(LoadWith({}));
    EXPECT_EQ(settings->volume, 1u);
    EXPECT_TRUE(settings->outlines);
}

struct VolumeAndOutlinesCase {
    const char* volume;
    const char* outlines;
    unsigned int volumeRead;
    bool outlinesRead;
};

TEST_F(SettingsManagerTest, VolumeIsANumberAndOnlyTrueInCapitalsDrawsOutlines) {
    const std::vector<VolumeAndOutlinesCase> cases = {
        {"40", "FALSE", 40, false}, {"100", "TRUE", 100, true}, {"0", "true", 0, false},
        {"loud", "True", 0, false}, {"250", "TRUE ", 250, false}, {"7", "TRUE", 7, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string("volume \"") + entry.volume + "\", outlines \"" + entry.outlines + "\"");
        ASSERT_TRUE(LoadWith({{"volume", entry.volume}, {"outlines", entry.outlines}}));
        EXPECT_EQ(settings->volume, entry.volumeRead);
        EXPECT_EQ(settings->outlines, entry.outlinesRead);
    }
}

TEST_F(SettingsManagerTest, AbsentKeysKeepWhatAnEarlierLoadSet) {
    ASSERT_TRUE(LoadWith({{"fullscreen", "TRUE"}, {"players", "3"}, {"fps", "30"}}));
    ASSERT_TRUE(LoadWith({{"fullscreen", std::nullopt}, {"players", std::nullopt}, {"fps", std::nullopt}}));
    EXPECT_TRUE(settings->fullscreen);
    EXPECT_EQ(settings->players, 3u);
    EXPECT_EQ(settings->fps, 30u);
}

TEST_F(SettingsManagerTest, AFileSavedOnWindowsLoadsTheSame) {
    std::string text = SettingsText({{"fullscreen", "TRUE"}, {"players", "4"}});
    std::string windowsText;
    for (const char c : text) {
        windowsText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    tree.WriteFile(kSettingsFile, windowsText);

    ASSERT_TRUE(settings->Load());

    EXPECT_TRUE(settings->fullscreen);
    EXPECT_EQ(settings->players, 4u);
    EXPECT_EQ(settings->GetKeybind("player4", "dash"), sf::Keyboard::Numpad9);
}

struct BadBindingCase {
    const char* setting;
    std::optional<std::string> value;
    std::string logged;
};

TEST_F(SettingsManagerTest, ABindingThatIsAbsentOrNamesNoKeyIsRefusedWithAnError) {
    const std::vector<BadBindingCase> cases = {
        {"player3.dash", "Foo", "Key binding player3.dash names no key: \"Foo\""},
        {"player1.up", "w", "Key binding player1.up names no key: \"w\""},
        {"player2.left", "Space ", "Key binding player2.left names no key: \"Space \""},
        {"player4.right", "", "Key binding player4.right names no key: \"\""},
        {"player4.deflect", std::nullopt, "Missing key binding player4.deflect"},
        {"player1.up", std::nullopt, "Missing key binding player1.up"},
    };
    for (const auto& binding : cases) {
        EXPECT_FALSE(LoadWith({{binding.setting, binding.value}})) << binding.setting;
        EXPECT_EQ(LastLogLine(), std::string(kStamp) + "[ERROR][SettingsManager]" + binding.logged);
    }
}

struct PauseKeyCase {
    std::optional<std::string> value;
    sf::Keyboard::Key key;
};

TEST_F(SettingsManagerTest, ThePauseKeyIsPUnlessThePauseSettingNamesAnother) {
    const std::vector<PauseKeyCase> cases = {
        {std::nullopt, sf::Keyboard::P},
        {"F1", sf::Keyboard::F1},
        {"Pause", sf::Keyboard::Pause},
    };
    for (const auto& pause : cases) {
        SCOPED_TRACE(pause.value.value_or("(absent)"));
        EXPECT_TRUE(LoadWith({{"pause", pause.value}}));
        EXPECT_EQ(settings->pauseKey, pause.key);
    }
}

TEST_F(SettingsManagerTest, APauseKeyThatNamesNoKeyOrClashesWithAnotherKeyIsRefusedWithAnError) {
    const std::vector<BadBindingCase> cases = {
        {"pause", "p", "Key binding pause names no key: \"p\""},
        {"pause", "", "Key binding pause names no key: \"\""},
        {"pause", "W", "Key binding pause clashes with player1.up on W"},
        {"pause", "Numpad9", "Key binding pause clashes with player4.dash on Numpad9"},
        {"pause", "Space", "Key binding pause clashes with the fixed switch state key Space"},
        {"pause", "Escape", "Key binding pause clashes with the fixed close game key Escape"},
    };
    for (const auto& pause : cases) {
        EXPECT_FALSE(LoadWith({{pause.setting, pause.value}})) << *pause.value;
        EXPECT_EQ(LastLogLine(), std::string(kStamp) + "[ERROR][SettingsManager]" + pause.logged);
    }
}

TEST_F(SettingsManagerTest, PMayBeBoundToAPlayerWhenThePauseSettingNamesAnotherKey) {
    EXPECT_FALSE(LoadWith({{"player2.dash", "P"}}));
    EXPECT_EQ(LastLogLine(),
              std::string(kStamp) + "[ERROR][SettingsManager]Key binding player2.dash clashes with the pause key P");
    EXPECT_TRUE(LoadWith({{"player2.dash", "P"}, {"pause", "F2"}}));
    EXPECT_EQ(settings->pauseKey, sf::Keyboard::F2);
}

TEST_F(SettingsManagerTest, LoadingNeverWritesTheSettingsFile) {
    // Loose spellings that a save would rewrite, and a refused binding.
    const std::string loose = "fps=30\n#c\nwidth   1280\nheight ==720\n" + SettingsText({}) + "player9.up = Nope\n";
    for (const std::string& contents : {loose, SettingsText({{"player2.dash", "Nope"}})}) {
        tree.WriteFile(kSettingsFile, contents);
        settings->Load();
        EXPECT_FALSE(settings->file.modified);
        EXPECT_EQ(ReadWholeFile(tree.root() / kSettingsFile), contents);
    }
}

TEST_F(SettingsManagerTest, AMissingFileIsReportedOnStandardErrorAndInTheLog) {
    testing::internal::CaptureStderr();
    const bool loaded = settings->Load();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(loaded);
    EXPECT_EQ(errors, "Error: Unable to open settings file \"../config/settings.txt\" for reading!\n");
    EXPECT_EQ(LastLogLine(), std::string(kStamp) + "[ERROR][SettingsManager]Couldn't load settings file!");
    EXPECT_EQ(settings->fps, 60u);
    EXPECT_EQ(settings->width, 720u);
    EXPECT_EQ(settings->height, 480u);
    EXPECT_FALSE(settings->fullscreen);
    EXPECT_EQ(settings->players, 1u);
    EXPECT_TRUE(settings->keybinds.empty());
}

}  // namespace

TEST_F(SettingsManagerTest, DeflectAndMatchesAreOffWithoutTheirKeysAndRoundsToWinStaysFromOneToNine) {
    ASSERT_TRUE(LoadWith({{"deflect", std::nullopt}, {"rounds_to_win", std::nullopt}}));
    EXPECT_FALSE(settings->deflect) << "absent";
    EXPECT_EQ(settings->roundsToWin, 1u) << "absent";
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{{"TRUE", true}, {"true", false}}) {
        ASSERT_TRUE(LoadWith({{"deflect", value}}));
        EXPECT_EQ(settings->deflect, on) << value;
    }
    struct Case {
        const char* value;
        unsigned int kept;
        bool warned;
    };
    for (const Case& c : {Case{"0", 1, true}, Case{"1", 1, false}, Case{"3", 3, false}, Case{"9", 9, false},
                          Case{"10", 9, true}}) {
        SCOPED_TRACE(c.value);
        const auto warnings = [&] {
            const auto lines = LinesOf(tree.ReadLog());
            return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("[WARNING][SettingsManager]rounds_to_win = ") != std::string::npos;
            });
        };
        const auto before = warnings();
        ASSERT_TRUE(LoadWith({{"rounds_to_win", c.value}}));
        EXPECT_EQ(settings->roundsToWin, c.kept);
        EXPECT_EQ(warnings() - before, c.warned ? 1 : 0);
    }
}
