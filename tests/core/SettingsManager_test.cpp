/*
 * Checks how the settings manager reads, validates, reports and saves its text file, by running it
 * on real files in a temporary tree and reading its log back. A test describes its file as changes
 * to a valid base: SettingsText makes the text, LoadWith writes it, marks the end of the log and
 * loads, and Warnings returns what was logged after that mark. The fixture does not reset the
 * object that Instance() gives, so what one load leaves is the starting point of the next. Many
 * tests rely on this: they load a telling value first, then see whether a bad or absent one keeps
 * it, clamps it or falls back to a default.
 */
#include "core/SettingsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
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
// Must agree with the time given to StopLogClockAt in SetUp, hour 10, minute 20 and second 30, or
// the comparisons of whole log lines fail.
const char* const kStamp = "[10:20:30]";

// The player and the action joined by a dot make the key in the file, such as player1.up. The name
// is the text written as its value, and the key is what GetKeybind should return once that text is
// loaded.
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

// Starts from a file that loads without complaint and applies the changes to it. A changed key
// keeps its place in the file, a key set to nullopt is dropped, and a key the base lacks goes to
// the end. With no changes the text has 30 lines: the comment, 5 general settings and 24 bindings.
std::string SettingsText(const Changes& changes) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"fps", "60"}, {"width", "1920"}, {"height", "1080"}, {"fullscreen", "FALSE"}, {"players", "2"}};
    for (const auto& binding : kShippedBindings) {
        lines.emplace_back(std::string(binding.player) + "." + binding.action, binding.name);
    }
    // Holds each base key, dropped ones included, so that the second loop appends only keys the
    // base does not have.
    std::set<std::string> written;
    std::ostringstream text;
    text << "# written by the test\n";
    for (const auto& [key, value] : lines) {
        const auto change = changes.find(key);
        if (change == changes.end()) {
            text << key << " = " << value << "\n";
        } else if (change->second) {
            // A change without a value matches neither branch, so nothing is written for its key.
            text << key << " = " << *change->second << "\n";
        }
        written.insert(key);
    }
    // The map is sorted, so added keys come out in alphabetical order, whatever order the test
    // lists them in. For a key outside the base, nullopt has no effect, since there is no line to
    // leave out.
    for (const auto& [key, value] : changes) {
        if (!written.count(key) && value) {
            text << key << " = " << *value << "\n";
        }
    }
    return text.str();
}

// A newline at the end of the text does not count as a further empty line, because getline stops
// there. Empty text gives an empty string.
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
        // Has to be saved before the clock is stopped, as TearDown puts this value back. Saving it
        // first also covers a failing Init: GoogleTest then skips the test body but still runs
        // TearDown.
        systemClock = Debug::localTime;
        StopLogClockAt(10, 20, 30);
        ASSERT_TRUE(Debug::Init());
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the log is closed while the
        // temporary tree still exists.
        Debug::logFile.close();
        Debug::localTime = systemClock;
    }

    // Returns what Load returns: false means the file was refused. The mark is set after the file
    // is written and just before loading, so that Warnings leaves out the messages of earlier
    // loads in the same test. Tests that call Load directly have to set logMark themselves if
    // something was logged before that they do not want to see.
    bool LoadWith(const Changes& changes) {
        tree.WriteFile(kSettingsFile, SettingsText(changes));
        logMark = tree.ReadLog().size();
        return settings->Load();
    }
    std::string LastLogLine() const { return LastLine(tree.ReadLog()); }
    // The messages of the warnings the last load through LoadWith logged.
    std::vector<std::string> Warnings() const {
        const std::string kTag = std::string(kStamp) + "[WARNING][SettingsManager]";
        std::vector<std::string> warnings;
        for (const auto& line : LinesOf(tree.ReadLog().substr(logMark))) {
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the line begins with the tag. Errors, information lines and the warnings of
            // other classes are passed over.
            if (line.rfind(kTag, 0) == 0) {
                warnings.push_back(line.substr(kTag.size()));
            }
        }
        return warnings;
    }

    // Declared first, so the tree is set up before Instance() is called for the next member, and
    // it is destroyed last.
    TempGameTree tree;
    SettingsManager* settings = SettingsManager::Instance();
    Debug::LocalTimeSource systemClock = nullptr;
    // A length in the log text, not a line number. While it is 0, Warnings looks through the whole
    // log.
    std::size_t logMark = 0;
};

// Compares the shipped file itself with the table above, so changing a default in that file means
// changing kShippedBindings or the values here as well. The volume of 40 and the outlines switched
// off come from the shipped file; SettingsText writes neither of them.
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
    // The 24 bindings take the letters A to X in table order. With more than 26 bindings this
    // would run past Z and need other key names.
    char letter = 'A';
    for (const auto& binding : kShippedBindings) {
        changes[std::string(binding.player) + "." + binding.action] = std::string(1, letter);
        // SFML numbers its letter keys from A = 0 without gaps, so the distance from 'A' is the
        // key: 'C' gives 2, which is sf::Keyboard::C.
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

// Looking up a binding does not fall back to a default key: a player or action that is not stored
// throws. Names are matched with their case, so Player1 is not player1.
TEST_F(SettingsManagerTest, UnboundPlayersAndActionsThrow) {
    ASSERT_TRUE(LoadWith({}));
    EXPECT_THROW(settings->GetKeybind("player5", "up"), std::out_of_range);
    EXPECT_THROW(settings->GetKeybind("player1", "jump"), std::out_of_range);
    EXPECT_THROW(settings->GetKeybind("Player1", "up"), std::out_of_range);
}

// The member pointer lets one loop check different fields: settings->*number.member reads the
// field that the key is meant to fill.
struct NumberCase {
    const char* key;
    std::string value;
    unsigned int SettingsManager::*member;
    unsigned int expected;
};

// Holds both ends of each range, which are themselves allowed. A blank after the number, a plus
// sign and leading zeros are accepted too: "30 " is 30, "+3" is 3 and "007" is 7.
TEST_F(SettingsManagerTest, WholeNumbersWithinTheirRangesAreTakenWithoutAWord) {
    const std::vector<NumberCase> cases = {
        {"fps", "144", &SettingsManager::fps, 144},
        {"fps", "0", &SettingsManager::fps, 0},
        {"fps", "1000", &SettingsManager::fps, 1000},
        {"fps", "30 ", &SettingsManager::fps, 30},
        {"width", "16384", &SettingsManager::width, 16384},
        {"width", "1", &SettingsManager::width, 1},
        {"height", "1", &SettingsManager::height, 1},
        {"height", "16384", &SettingsManager::height, 16384},
        {"players", "1", &SettingsManager::players, 1},
        {"players", "4", &SettingsManager::players, 4},
        {"players", "+3", &SettingsManager::players, 3},
        {"volume", "0", &SettingsManager::volume, 0},
        {"volume", "100", &SettingsManager::volume, 100},
        {"volume", "007", &SettingsManager::volume, 7},
    };
    for (const auto& number : cases) {
        SCOPED_TRACE(std::string(number.key) + " = " + number.value);
        EXPECT_TRUE(LoadWith({{number.key, number.value}}));
        EXPECT_EQ(settings->*number.member, number.expected);
        EXPECT_EQ(Warnings(), std::vector<std::string>{});
    }
}

TEST_F(SettingsManagerTest, AFrameRateThatIsNoWholeNumberFromZeroToAThousandIsRefusedWithAWarning) {
    // A number must be the whole value, so "30fps" is not read as 30, nor "2.5" as 2. 4294967296
    // is 2 to the power of 32 and would become 0, an allowed rate, if it were cut to 32 bits. The
    // 60000 nines fit no integer type and must still be quoted in full in the warning.
    const std::vector<std::string> refused = {"1001", "-1", "30fps", "1e3", "2.5", "letters", "", "+", "4294967296",
                                              std::string(60000, '9')};
    for (const std::string& value : refused) {
        // Keeps the trace of the 60000 digits short. An empty value is fine here, since substr
        // accepts position 0 of an empty string.
        SCOPED_TRACE(value.substr(0, 20));
        // 75 is neither the 60 of the base file nor a limit of the range, so finding it afterwards
        // shows that the refused value left the field alone.
        ASSERT_TRUE(LoadWith({{"fps", "75"}}));
        EXPECT_TRUE(LoadWith({{"fps", value}})) << "the game still starts";
        EXPECT_EQ(settings->fps, 75u) << "the value before stays";
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting fps = \"" + value +
                                                       "\" is refused: the frame-rate limit is a whole number from 0 "
                                                       "(none) to 1000; 75 is used"});
    }
}

struct ClampedCase {
    std::string value;
    unsigned int used;
};

TEST_F(SettingsManagerTest, AVolumeOutsideZeroToAHundredIsClampedAndOneThatIsNoNumberRefusedEachWithAWarning) {
    // 4294967293 is 2 to the power of 32 less 3, which a 32-bit signed integer would hold as -3.
    // It must end at 100 and not at 0, so the sign has to be judged on the text or in a wider
    // type. The long negative number fits no 64-bit integer and still has to end at 0.
    const std::vector<ClampedCase> clamped = {
        {"-3", 0}, {"-1", 0}, {"101", 100}, {"500", 100}, {"4294967293", 100}, {"-99999999999999999999999", 0}};
    for (const auto& volume : clamped) {
        SCOPED_TRACE(volume.value);
        EXPECT_TRUE(LoadWith({{"volume", volume.value}}));
        EXPECT_EQ(settings->volume, volume.used);
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting volume = \"" + volume.value +
                                                       "\" is out of range: the music's volume goes from 0 to 100; " +
                                                       std::to_string(volume.used) + " is used"});
    }
    // A value that is no number has no nearest limit, so it is refused and the 40 loaded just
    // before stays. The two kinds of warning differ in wording as well: "is out of range" for a
    // clamped value and "is refused" for these.
    for (const std::string value : {"loud", "4.5", "50%", ""}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(LoadWith({{"volume", "40"}}));
        EXPECT_TRUE(LoadWith({{"volume", value}}));
        EXPECT_EQ(settings->volume, 40u);
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting volume = \"" + value +
                                                       "\" is refused: the music's volume is a whole number from 0 "
                                                       "to 100; 40 is used"});
    }
}

struct FlagCase {
    const char* key;
    bool SettingsManager::*member;
};

// A bad flag does not keep its earlier value, unlike a bad frame rate or volume: it turns the flag
// off. The base file has a line only for fullscreen, so scale and outlines are added at its end.
TEST_F(SettingsManagerTest, AFlagThatIsNeitherTrueNorFalseIsFalseWithAWarningNamingIt) {
    const std::vector<FlagCase> flags = {{"fullscreen", &SettingsManager::fullscreen},
                                         {"scale", &SettingsManager::scale},
                                         {"outlines", &SettingsManager::outlines}};
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.key);
        ASSERT_TRUE(LoadWith({{flag.key, "TRUE"}}));
        EXPECT_TRUE(settings->*flag.member);
        EXPECT_EQ(Warnings(), std::vector<std::string>{});
        ASSERT_TRUE(LoadWith({{flag.key, "FALSE"}}));
        EXPECT_FALSE(settings->*flag.member);
        EXPECT_EQ(Warnings(), std::vector<std::string>{});
        for (const char* value : {"yes", "true", "TRUE ", "1", ""}) {
            // Switched on again before each bad value, so that the FALSE found afterwards must
            // come from reading that value and not from the load before.
            ASSERT_TRUE(LoadWith({{flag.key, "TRUE"}}));
            ASSERT_TRUE(LoadWith({{flag.key, value}})) << value;
            EXPECT_FALSE(settings->*flag.member) << value;
            EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting " + std::string(flag.key) + " = \"" + value +
                                                           "\" is neither TRUE nor FALSE; FALSE is used"});
        }
    }
}

// The reason is the tail of the log message. It begins with a blank because it follows the closing
// quote of the quoted value.
struct RefusedCase {
    const char* key;
    const char* value;
    const char* reason;
};

// For these settings a bad value makes Load return false, where a bad frame rate or volume only
// warns. 65536 would turn into 0 if cut to 16 bits, and -1 into a huge number if read as unsigned,
// so both are tried. Player counts above four are absent here because they are cut, not refused.
TEST_F(SettingsManagerTest, WindowSidesAndPlayerCountsThatCannotBePlayedAreRefusedQuotingTheSetting) {
    const char* const kWidth = " is refused: the window's width must be a whole number of pixels from 1 to 16384";
    const char* const kHeight = " is refused: the window's height must be a whole number of pixels from 1 to 16384";
    const char* const kPlayers = " is refused: from 1 to 4 players play";
    const std::vector<RefusedCase> cases = {
        {"width", "0", kWidth},
        {"width", "wide", kWidth},
        {"width", "1e3", kWidth},
        {"width", "1280px", kWidth},
        {"width", "1280.0", kWidth},
        {"width", "-5", kWidth},
        {"width", "16385", kWidth},
        {"width", "65536", kWidth},
        {"width", "99999999999", kWidth},
        {"height", "", kHeight},
        {"height", "-1", kHeight},
        {"height", "-1080", kHeight},
        {"height", "16385", kHeight},
        {"players", "0", kPlayers},
        {"players", "2.5", kPlayers},
        {"players", "3 players", kPlayers},
        {"players", "none", kPlayers},
        {"players", "two", kPlayers},
        {"players", "-1", kPlayers},
        {"players", "-2147483648", kPlayers},
    };
    for (const auto& refused : cases) {
        const std::string setting = std::string(refused.key) + " = \"" + refused.value + "\"";
        EXPECT_FALSE(LoadWith({{refused.key, refused.value}})) << setting;
        // The error must be the last thing logged: a load that fails this way writes no "Loaded
        // settings file" after it.
        EXPECT_EQ(LastLogLine(),
                  std::string(kStamp) + "[ERROR][SettingsManager]The setting " + setting + refused.reason);
    }
}

TEST_F(SettingsManagerTest, MoreThanFourPlayersAreCutToFourWithOneWarning) {
    // 4294967295 is the largest 32-bit unsigned number and has the same bits as -1. As a count of
    // players it must be cut to 4, while "-1" is refused by the test above.
    for (const char* value : {"5", "4294967295"}) {
        ASSERT_TRUE(LoadWith({{"players", value}})) << value;
        EXPECT_EQ(settings->players, 4u) << value;
        const auto log = LinesOf(tree.ReadLog());
        // Without this guard the index log.size() - 2 would wrap round to a huge number when the
        // log has fewer than two lines. The warning is expected just before the closing line of a
        // successful load.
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
    // TRUE comes first so that the "true" after it has to switch scaling off again, rather than
    // find it off already.
    const std::vector<ScaleCase> cases = {{"TRUE", true}, {"true", false}, {"TRUE ", false}, {"FALSE", false}};
    for (const auto& entry : cases) {
        ASSERT_TRUE(LoadWith({{"scale", entry.value}})) << '"' << entry.value << '"';
        EXPECT_EQ(settings->scale, entry.scale) << '"' << entry.value << '"';
    }
}

// The value is compared as it stands, case and trailing blank included. The last case loads after
// several false ones, so it passes only if the blanks in front are really skipped and the flag is
// set.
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

// Needs settings that no earlier load has changed, since an absent key leaves its field as it was.
// The base file has all five of these keys, so each is dropped by name. The window of 720 by 480
// and the single player differ from the base, which shows that those lines are gone.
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

// The base file has neither key, so an unchanged file is enough. The values are those from before
// any load, and differ from the shipped 40 and FALSE.
TEST_F(SettingsManagerTest, WithoutVolumeAndOutlinesTheMusicIsAlmostSilentAndOutlinesAreDrawn) {
    ASSERT_TRUE(LoadWith({}));
    EXPECT_EQ(settings->volume, 1u);
    EXPECT_TRUE(settings->outlines);
}

// This does not hold for every setting: bullets, attract_after, map and the players' devices go
// back to their defaults when their key is absent, as later tests show.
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
    // Each line end becomes a carriage return and a newline. If the carriage return stayed in the
    // value, "TRUE" would no longer match exactly and "Numpad9" would name no key, so both kinds
    // of value are checked below.
    for (const char c : text) {
        windowsText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    tree.WriteFile(kSettingsFile, windowsText);

    ASSERT_TRUE(settings->Load());

    EXPECT_TRUE(settings->fullscreen);
    EXPECT_EQ(settings->players, 4u);
    EXPECT_EQ(settings->GetKeybind("player4", "dash"), sf::Keyboard::Numpad9);
}

// A value of nullopt leaves the key out of the file. The logged text is what follows the time and
// the tag, and the pause key's test uses the same type.
struct BadBindingCase {
    const char* setting;
    std::optional<std::string> value;
    std::string logged;
};

// All six actions of all four players need a key, even though the base file asks for only 2
// players: a fault at player3 or player4 fails the load too. Key names are exact, so "w" is not W
// and "Space " with its blank is not Space. A present but empty value gets the "names no key"
// message, and only an absent one is "missing".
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

// Sharing a key with the pause setting fails the load, whereas two player actions on one key only
// bring a warning. The keys for switching state and closing the game are fixed, so the pause key
// may not take them either.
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
        // Dereferencing the value requires each case here to have one. An absent pause key is no
        // error and belongs in the test above.
        EXPECT_FALSE(LoadWith({{pause.setting, pause.value}})) << *pause.value;
        EXPECT_EQ(LastLogLine(), std::string(kStamp) + "[ERROR][SettingsManager]" + pause.logged);
    }
}

// With no pause line in the file, the pause key is P and the error names the player's binding, the
// only line that can be at fault. When the file does have a pause line, as in the test above, the
// error names pause first.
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
        // The result is left unchecked because the two files differ: the second has a binding that
        // names no key and is refused. The file must stay the same byte for byte in both cases.
        settings->Load();
        EXPECT_FALSE(settings->file.modified);
        EXPECT_EQ(ReadWholeFile(tree.root() / kSettingsFile), contents);
    }
}

// The tree holds no settings file until a test writes one, so Load is called straight away. Both
// layers report: first the file class with the path and the system's reason, then the manager. The
// fields checked at the end are the values from before any load.
TEST_F(SettingsManagerTest, AMissingFileIsReportedOnStandardErrorAndInTheLog) {
    testing::internal::CaptureStderr();
    const bool loaded = settings->Load();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(loaded);
    const std::string absolute = (tree.root() / "config" / "settings.txt").string();
    EXPECT_EQ(errors, "Error: Unable to open settings file \"" + absolute + "\" for reading!\n");
    const auto log = LinesOf(tree.ReadLog());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], std::string(kStamp) + "[ERROR][SettingsFile]Couldn't read the settings file " +
                                       absolute + ": No such file or directory");
    EXPECT_EQ(log.back(), std::string(kStamp) + "[ERROR][SettingsManager]Couldn't load settings file!");
    EXPECT_EQ(settings->fps, 60u);
    EXPECT_EQ(settings->width, 720u);
    EXPECT_EQ(settings->height, 480u);
    EXPECT_FALSE(settings->fullscreen);
    EXPECT_EQ(settings->players, 1u);
    EXPECT_TRUE(settings->keybinds.empty());
}

TEST_F(SettingsManagerTest, TheShippedSettingsAndEveryKeyTheGameReadsLoadWithoutAWarning) {
    tree.CopyShippedSettings();
    // Set by hand, as this load does not go through LoadWith.
    logMark = tree.ReadLog().size();
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});

    // These keys are missing from the base file. Loading them without a warning shows that they
    // are not taken for unknown settings.
    EXPECT_TRUE(LoadWith({{"scale", "TRUE"}, {"volume", "40"}, {"outlines", "FALSE"}, {"pause", "F1"}}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(SettingsManagerTest, AnUnknownKeyIsNamedWithItsLineAndIgnored) {
    std::string text = SettingsText({{"player1.up", std::nullopt}});
    text += "plyer1.up = W\nvolume = 40\n\n  fsp = 30\n";
    tree.WriteFile(kSettingsFile, text);
    const int lines = static_cast<int>(LinesOf(text).size());

    // The load fails because player1.up is missing, not because of the unknown keys. Their
    // warnings come before that error, so a misspelt name and the binding it was meant for both
    // show in the log.
    EXPECT_FALSE(settings->Load());

    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Unknown setting \"plyer1.up\" on line " + std::to_string(lines - 3) + " is ignored",
                              "Unknown setting \"fsp\" on line " + std::to_string(lines) + " is ignored"}));
    EXPECT_EQ(LastLogLine(), std::string(kStamp) + "[ERROR][SettingsManager]Missing key binding player1.up");

    text = SettingsText({}) + "plyer1.up = W\n";
    tree.WriteFile(kSettingsFile, text);
    // Moved past the first load, or its two warnings would be returned again.
    logMark = tree.ReadLog().size();
    EXPECT_TRUE(settings->Load()) << "an unknown key alone does not stop the game";
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Unknown setting \"plyer1.up\" on line " +
                                                   std::to_string(LinesOf(text).size()) + " is ignored"});
}

// The pairs come in the order of the bindings, with the lower player first. Players count from 0
// in the result but from 1 in the file and the log, so player3 is 2 here.
TEST_F(SettingsManagerTest, TwoActionsOnOneKeyAreTakenWithAWarningNamingBoth) {
    ASSERT_TRUE(LoadWith({}));
    EXPECT_TRUE(settings->KeyClashes().empty()) << "the shipped keys are all different";

    // Player 4 too, so a check that stops at player 3 shows.
    EXPECT_TRUE(LoadWith({{"player3.up", "W"}, {"player4.dash", "RShift"}}));

    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "Key bindings player1.up and player3.up are both W; the key works for both",
                  "Key bindings player2.dash and player4.dash are both RShift; the key works for both"}));
    EXPECT_EQ(settings->GetKeybind("player1", "up"), sf::Keyboard::W);
    EXPECT_EQ(settings->GetKeybind("player3", "up"), sf::Keyboard::W);
    const auto clashes = settings->KeyClashes();
    ASSERT_EQ(clashes.size(), 2u);
    EXPECT_EQ(clashes[0].first.player, 0);
    EXPECT_EQ(clashes[0].first.action, "up");
    EXPECT_EQ(clashes[0].second.player, 2);
    EXPECT_EQ(clashes[0].second.action, "up");
    EXPECT_EQ(clashes[0].key, sf::Keyboard::W);
    EXPECT_EQ(clashes[1].first.player, 1);
    EXPECT_EQ(clashes[1].second.player, 3);
    EXPECT_EQ(clashes[1].second.action, "dash");

    // Only the bindings in memory change here, with no save or load, so KeyClashes has to work
    // from the current keys and not from a list made while loading.
    settings->SetKeybind("player3", "up", sf::Keyboard::F5);
    settings->SetKeybind("player4", "dash", sf::Keyboard::F6);
    EXPECT_TRUE(settings->KeyClashes().empty()) << "rebinding one of each pair parts them";
}

// Player1.up is already W in the base, so three actions share the key. Each pair counts once: up
// with player1.left, up with player2.left, and the two lefts. Two actions of the same player clash
// as well.
TEST_F(SettingsManagerTest, ThreeActionsOnOneKeyAreThreePairs) {
    EXPECT_TRUE(LoadWith({{"player1.left", "W"}, {"player2.left", "W"}}));
    EXPECT_EQ(settings->KeyClashes().size(), 3u);
}

TEST_F(SettingsManagerTest, LoadingRemovesWhatInterruptedSavesLeftBesideTheFile) {
    tree.WriteFile("config/settings.txt.saving-x1Y2z3", "half a save");
    tree.WriteFile("config/settings.txt.saving-q9W8e7", "another");

    ASSERT_TRUE(LoadWith({}));

    EXPECT_FALSE(std::filesystem::exists(tree.root() / "config" / "settings.txt.saving-x1Y2z3"));
    EXPECT_FALSE(std::filesystem::exists(tree.root() / "config" / "settings.txt.saving-q9W8e7"));
    // Looked for in the whole log, since loading goes on to write further lines after or around
    // this one.
    EXPECT_NE(tree.ReadLog().find("[INFO][SettingsManager]Removed 2 temporary files that interrupted saves left "
                                  "beside the settings"),
              std::string::npos);
}

TEST_F(SettingsManagerTest, SavingTheChangesWritesOnlyWhenThereAreSomeAndKeepsThemMarkedWhenItFails) {
    ASSERT_TRUE(LoadWith({}));
    const std::string before = ReadWholeFile(tree.root() / kSettingsFile);
    // Stands in for the first step of a save and fails the way the system call would, with -1 and
    // errno set. It is put in place before the save with nothing to write, so that a true result
    // there shows that no temporary file was even tried.
    settings->file.steps.createTemporary = [](char*) {
        errno = EACCES;
        return -1;
    };
    EXPECT_TRUE(settings->SaveChanges()) << "nothing to save";

    settings->SetVolume(30);
    // Takes whatever the failing save prints and drops it, to keep it out of the test's own
    // output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings->SaveChanges());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(settings->file.modified) << "kept for another try";
    EXPECT_EQ(ReadWholeFile(tree.root() / kSettingsFile), before);

    // Puts the real steps back so that the same change can be saved at the second try. Only EXPECT
    // checks stand between the two assignments, so a failed check does not leave the failing step
    // in place.
    settings->file.steps = SettingsFile::kSystemSteps;
    EXPECT_TRUE(settings->SaveChanges());
    EXPECT_FALSE(settings->file.modified);
    // The base has no volume line, so the new setting is added at the end of the file.
    EXPECT_EQ(LastLine(ReadWholeFile(tree.root() / kSettingsFile)), "volume = 30");
}

}  // namespace

// Numbers outside the range are clamped with a warning, 0 to 1 and 10 to 9, while a word is
// refused and leaves the value as it was.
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
    // The order matters: "two" expects 9 because the case before it left 9. Moving or inserting a
    // case changes what it should keep.
    for (const Case& c : {Case{"0", 1, true}, Case{"1", 1, false}, Case{"3", 3, false}, Case{"9", 9, false},
                          Case{"10", 9, true}, Case{"two", 9, true}}) {
        SCOPED_TRACE(c.value);
        // Counts the warnings about this one setting in the whole log. The difference between
        // before and after the load is then what that load added.
        const auto warnings = [&] {
            const auto lines = LinesOf(tree.ReadLog());
            return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("[WARNING][SettingsManager]The setting rounds_to_win = ") != std::string::npos;
            });
        };
        const auto before = warnings();
        ASSERT_TRUE(LoadWith({{"rounds_to_win", c.value}}));
        EXPECT_EQ(settings->roundsToWin, c.kept);
        EXPECT_EQ(warnings() - before, c.warned ? 1 : 0);
    }
}

// Numbers outside the range are clamped, so 100001 gives 100000 and -5 gives 1. Text that is no
// whole number gives the default of 2000, not the 7 loaded before it, unlike a bad frame rate.
// "2e4" counts as such text although it could be read as 20000.
TEST_F(SettingsManagerTest, TheBulletPoolHoldsTwoThousandWithoutTheKeyAndOneToAHundredThousandWithIt) {
    struct Case {
        std::optional<std::string> value;
        unsigned int used;
        bool warned;
    };
    // Each case after one that set another size, so a kept value shows.
    for (const Case& c : {Case{std::nullopt, 2000, false}, Case{"0", 1, true}, Case{"1", 1, false},
                          Case{"20000", 20000, false}, Case{"100000", 100000, false}, Case{"100001", 100000, true},
                          Case{"-5", 1, true}, Case{"lots", 2000, true}, Case{"2e4", 2000, true}}) {
        SCOPED_TRACE(c.value.value_or("absent"));
        ASSERT_TRUE(LoadWith({{"bullets", "7"}}));
        ASSERT_EQ(settings->bullets, 7u);
        ASSERT_TRUE(LoadWith({{"bullets", c.value}}));
        EXPECT_EQ(settings->bullets, c.used);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << "every warning, an unknown key's among them";
        if (c.warned) {
            // The compared text stops after "is ", so the check fits a clamped value and a refused
            // one whatever words follow. Only cases with a warning reach this line, and those all
            // have a value to dereference.
            EXPECT_EQ(warnings.front().rfind("The setting bullets = \"" + *c.value + "\" is ", 0), 0u) << warnings.front();
            EXPECT_NE(warnings.front().find("; " + std::to_string(c.used) + " is used"), std::string::npos);
        }
    }
}

// Nothing is clamped here, unlike the bullet pool: 3601 and -1 both give the default of 30, just
// like a word. Zero is an accepted value.
TEST_F(SettingsManagerTest, TheMenuWaitsThirtySecondsForItsDemoWithoutTheKeyAndZeroToAnHourWithIt) {
    struct Case {
        std::optional<std::string> value;
        unsigned int used;
        bool warned;
    };
    for (const Case& c : {Case{std::nullopt, 30, false}, Case{"0", 0, false}, Case{"1", 1, false},
                          Case{"3600", 3600, false}, Case{"3601", 30, true}, Case{"-1", 30, true},
                          Case{"soon", 30, true}, Case{"2.5", 30, true}}) {
        SCOPED_TRACE(c.value.value_or("absent"));
        ASSERT_TRUE(LoadWith({{"attract_after", "7"}}));
        ASSERT_EQ(settings->attractAfter, 7u);
        ASSERT_TRUE(LoadWith({{"attract_after", c.value}}));
        EXPECT_EQ(settings->attractAfter, c.used);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << "every warning, an unknown key's among them";
        if (c.warned) {
            EXPECT_EQ(warnings.front().rfind("The setting attract_after = \"" + *c.value + "\" is refused", 0), 0u)
                << warnings.front();
            EXPECT_NE(warnings.front().find("; 30 is used"), std::string::npos);
        }
    }
}

TEST_F(SettingsManagerTest, EachPlayersDeviceAndCpuSkillAreReadUnderItsOwnNumberAndAbsentMeanKeysAndNormal) {
    ASSERT_TRUE(LoadWith({}));
    // A default PlayerDevice is the keyboard, so these checks expect keys for each player whose
    // device line is absent.
    for (int player = 0; player < kMaxPlayers; ++player) {
        EXPECT_EQ(settings->devices[player], PlayerDevice()) << "player " << player + 1 << ", absent";
        EXPECT_EQ(settings->cpuSkills[player], CpuSkill::Normal) << "player " << player + 1 << ", absent";
    }
    EXPECT_TRUE(Warnings().empty());
    // Each player on its own, so that one read under another's number shows.
    const std::pair<const char*, CpuSkill> skills[] = {
        {"easy", CpuSkill::Easy}, {"normal", CpuSkill::Normal}, {"hard", CpuSkill::Hard}};
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (const auto& [name, skill] : skills) {
            const std::string section = "player" + std::to_string(player + 1);
            ASSERT_TRUE(LoadWith({{section + ".device", "cpu"}, {section + ".cpu", name}}));
            EXPECT_TRUE(Warnings().empty()) << section;
            // Looks at all players after each load, so a value stored under the wrong number shows
            // twice: once where it is missing and once where it does not belong.
            for (int other = 0; other < kMaxPlayers; ++other) {
                const bool chosen = other == player;
                EXPECT_EQ(settings->devices[other], chosen ? PlayerDevice::Cpu() : PlayerDevice())
                    << section << " = " << name << ", player " << other + 1;
                EXPECT_EQ(settings->cpuSkills[other], chosen ? skill : CpuSkill::Normal)
                    << section << " = " << name << ", player " << other + 1;
            }
            // Back to the defaults for the next: an absent key keeps what an earlier load set.
            settings->devices = {};
            settings->cpuSkills.fill(CpuSkill::Normal);
        }
    }
}

TEST_F(SettingsManagerTest, EveryPlayerMayBeACpuAtOnceWithoutAWarning) {
    ASSERT_TRUE(LoadWith({{"player1.device", "cpu"},
                          {"player2.device", "cpu"},
                          {"player3.device", "cpu"},
                          {"player4.device", "cpu"}}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "unlike a pad, a CPU is no one player's";
    for (const PlayerDevice& device : settings->devices) {
        EXPECT_TRUE(device.IsCpu());
    }
}

TEST_F(SettingsManagerTest, ADeviceOrSkillThatNamesNoneFallsBackToKeysOrNormalWithAWarningQuotingIt) {
    for (const char* value : {"CPU", "cpu1", "computer"}) {
        ASSERT_TRUE(LoadWith({{"player3.device", std::string(value)}})) << "the game still starts";
        EXPECT_EQ(settings->devices[2], PlayerDevice()) << '"' << value << '"';
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting player3.device = \"" + std::string(value) +
                                                       "\" names no device: keyboard, cpu or pad1 to pad4; "
                                                       "keyboard is used"});
    }
    for (const char* value : {"Hard", "expert"}) {
        // Set to Hard first, so that the Normal found afterwards must come from the fallback and
        // not from an untouched field.
        settings->cpuSkills[3] = CpuSkill::Hard;
        ASSERT_TRUE(LoadWith({{"player4.cpu", std::string(value)}}));
        EXPECT_EQ(settings->cpuSkills[3], CpuSkill::Normal) << '"' << value << '"';
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting player4.cpu = \"" + std::string(value) +
                                                       "\" names no skill (easy, normal or hard); normal is used"});
    }
}

TEST_F(SettingsManagerTest, ChosenDevicesAndSkillsAreSavedUnderTheirPlayersAndReadBackTheSame) {
    ASSERT_TRUE(LoadWith({}));
    // SetDevice and SetCpuSkill count players from 0, so 1 is written to the file as player2 and 3
    // as player4.
    settings->SetDevice(1, PlayerDevice::Cpu());
    settings->SetCpuSkill(1, CpuSkill::Hard);
    settings->SetDevice(3, PlayerDevice::Cpu());
    settings->SetCpuSkill(3, CpuSkill::Easy);
    ASSERT_TRUE(settings->SaveChanges());
    // Wipes the choices in memory, so that the values compared below can only have come from the
    // saved file.
    settings->devices = {};
    settings->cpuSkills.fill(CpuSkill::Normal);
    ASSERT_TRUE(settings->Load());
    const std::array<PlayerDevice, 4> devices{PlayerDevice(), PlayerDevice::Cpu(), PlayerDevice(),
                                              PlayerDevice::Cpu()};
    const std::array<CpuSkill, 4> skills{CpuSkill::Normal, CpuSkill::Hard, CpuSkill::Normal, CpuSkill::Easy};
    EXPECT_EQ(settings->devices, devices);
    EXPECT_EQ(settings->cpuSkills, skills);
    // The mark is still the one from the first load, so this covers the save and the second load
    // together.
    EXPECT_TRUE(Warnings().empty()) << "the saved keys are known ones";
}

namespace {

TEST_F(SettingsManagerTest, EveryPlayerPlaysOnTheKeyboardUnlessTheDeviceSettingNamesAPad) {
    ASSERT_TRUE(LoadWith({}));
    for (const PlayerDevice& device : settings->devices) {
        EXPECT_TRUE(device.IsKeyboard());
    }
    // Pads count from 1 in the file and from 0 in the code, so pad3 is PlayerDevice::Pad(2). The
    // numbers are mixed so that a pad taken from the player's own number would fail.
    ASSERT_TRUE(LoadWith({{"player1.device", "keyboard"},
                          {"player2.device", "pad3"},
                          {"player3.device", "pad1"},
                          {"player4.device", "pad4"}}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(settings->devices[0], PlayerDevice());
    EXPECT_EQ(settings->devices[1], PlayerDevice::Pad(2));
    EXPECT_EQ(settings->devices[2], PlayerDevice::Pad(0));
    EXPECT_EQ(settings->devices[3], PlayerDevice::Pad(3));

    ASSERT_TRUE(LoadWith({})) << "an absent device is the keyboard again, not what the last load read";
    EXPECT_EQ(settings->devices[3], PlayerDevice());
}

TEST_F(SettingsManagerTest, ADeviceThatIsNoneOrAPadTakenAlreadyIsTheKeyboardWithAWarning) {
    ASSERT_TRUE(LoadWith({{"player1.device", "pad5"}, {"player4.device", "joystick"}}));
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "The setting player1.device = \"pad5\" names no device: keyboard, cpu or pad1 to pad4; keyboard is used",
                  "The setting player4.device = \"joystick\" names no device: keyboard, cpu or pad1 to pad4; keyboard "
                  "is used"}));
    EXPECT_EQ(settings->devices[0], PlayerDevice());
    EXPECT_EQ(settings->devices[3], PlayerDevice());

    // Devices are given out in player order, so the lower number keeps a pad that two players name
    // and the later one gets the keyboard. The keyboard itself, like the CPU, may be shared.
    ASSERT_TRUE(LoadWith({{"player1.device", "keyboard"},
                          {"player2.device", "pad2"},
                          {"player3.device", "keyboard"},
                          {"player4.device", "pad2"}}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting player4.device = \"pad2\" gives pad2 to a second "
                                                   "player; it stays player2's and keyboard is used"})
        << "two players on the keyboard are no clash";
    EXPECT_EQ(settings->devices[1], PlayerDevice::Pad(1));
    EXPECT_EQ(settings->devices[3], PlayerDevice());
}

// Player 2 gives up pad1 and player 4 takes pad2. Going back to the keyboard is written out as a
// value of its own, and the line is not removed.
TEST_F(SettingsManagerTest, ADeviceChosenInTheGameIsSavedAndReadBack) {
    ASSERT_TRUE(LoadWith({{"player2.device", "pad1"}}));
    settings->SetDevice(3, PlayerDevice::Pad(1));
    settings->SetDevice(1, PlayerDevice());
    EXPECT_EQ(settings->devices[3], PlayerDevice::Pad(1)) << "at once";
    ASSERT_TRUE(settings->SaveChanges());
    const std::string saved = ReadWholeFile(tree.root() / kSettingsFile);
    EXPECT_NE(saved.find("player2.device = keyboard\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("player4.device = pad2\n"), std::string::npos) << "added, as the file had no line" << saved;

    settings->devices = {};
    logMark = tree.ReadLog().size();
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(settings->devices[1], PlayerDevice());
    EXPECT_EQ(settings->devices[3], PlayerDevice::Pad(1));
}

TEST_F(SettingsManagerTest, TheMapIsTheFirstArenaUnlessTheMapSettingNamesAMapFile) {
    ASSERT_TRUE(LoadWith({{"map", "hall.tmx"}}));
    EXPECT_EQ(settings->map, "hall.tmx");
    ASSERT_TRUE(LoadWith({{"map", std::nullopt}})) << "absent: the first arena, not what the last load read";
    EXPECT_EQ(settings->map, "topdowntest01.tmx");
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    // Blanks at both ends are removed, while a trailing blank counts as part of a flag's value or
    // a key's name.
    ASSERT_TRUE(LoadWith({{"map", "  my arena.tmx "}}));
    EXPECT_EQ(settings->map, "my arena.tmx") << "blanks inside the name stay";
    // Each of these contains a slash, so it is a path and not the plain name of a map file. The
    // load still succeeds, and the first arena takes the place of the map loaded before.
    for (const char* refused : {"../../etc/passwd", "Maps/hall.tmx", "/tmp/x.tmx"}) {
        SCOPED_TRACE(refused);
        ASSERT_TRUE(LoadWith({{"map", refused}}));
        EXPECT_EQ(settings->map, "topdowntest01.tmx");
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The setting map = \"" + std::string(refused) +
                                                       "\" is refused: it names a map file in a maps folder, such "
                                                       "as topdowntest01.tmx; topdowntest01.tmx is played"});
    }
}

TEST_F(SettingsManagerTest, TheMapChosenInTheGameIsSavedAndReadBackAfterARestart) {
    ASSERT_TRUE(LoadWith({{"map", std::nullopt}}));
    settings->SetMap("ring.tmx");
    EXPECT_EQ(settings->map, "ring.tmx") << "at once";
    ASSERT_TRUE(settings->SaveChanges());
    EXPECT_EQ(LastLine(ReadWholeFile(tree.root() / kSettingsFile)), "map = ring.tmx") << "added, as there was no line";
    // Written straight to the field, without marking anything for saving, so the reload has to
    // bring ring.tmx back from the file.
    settings->map = "other.tmx";
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(settings->map, "ring.tmx");
    settings->SetMap("hall.tmx");
    ASSERT_TRUE(settings->SaveChanges());
    ASSERT_TRUE(settings->Load());
    EXPECT_EQ(settings->map, "hall.tmx") << "the line is changed in place";
    EXPECT_EQ(LastLine(ReadWholeFile(tree.root() / kSettingsFile)), "map = hall.tmx");
}

}  // namespace
