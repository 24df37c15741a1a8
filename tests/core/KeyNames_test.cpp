/*
 * Checks the two lookup tables between key names and SFML key codes, keyByName and nameByKey. A
 * hand-written list of pairs is looked up in both directions, and the size checks then rule out
 * entries beyond the 101 codes. Fixed codes for a few keys guard the numbering itself, and the
 * last tests cover names and keys that must not be found. Lookups go through at(), which throws
 * for a missing entry and never adds one.
 */
#include "core/KeyNames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// One expected pair. The list is written out independently of the tables, so a wrong pair in them
// cannot confirm itself.
struct NamedKey {
    const char* name;
    sf::Keyboard::Key key;
};

// Every name written in the settings and the log, with SFML's own enumerator.
const std::vector<NamedKey> kEveryKey = {
    {"A", sf::Keyboard::A}, {"B", sf::Keyboard::B}, {"C", sf::Keyboard::C}, {"D", sf::Keyboard::D},
    {"E", sf::Keyboard::E}, {"F", sf::Keyboard::F}, {"G", sf::Keyboard::G}, {"H", sf::Keyboard::H},
    {"I", sf::Keyboard::I}, {"J", sf::Keyboard::J}, {"K", sf::Keyboard::K}, {"L", sf::Keyboard::L},
    {"M", sf::Keyboard::M}, {"N", sf::Keyboard::N}, {"O", sf::Keyboard::O}, {"P", sf::Keyboard::P},
    {"Q", sf::Keyboard::Q}, {"R", sf::Keyboard::R}, {"S", sf::Keyboard::S}, {"T", sf::Keyboard::T},
    {"U", sf::Keyboard::U}, {"V", sf::Keyboard::V}, {"W", sf::Keyboard::W}, {"X", sf::Keyboard::X},
    {"Y", sf::Keyboard::Y}, {"Z", sf::Keyboard::Z},
    {"Num0", sf::Keyboard::Num0}, {"Num1", sf::Keyboard::Num1}, {"Num2", sf::Keyboard::Num2},
    {"Num3", sf::Keyboard::Num3}, {"Num4", sf::Keyboard::Num4}, {"Num5", sf::Keyboard::Num5},
    {"Num6", sf::Keyboard::Num6}, {"Num7", sf::Keyboard::Num7}, {"Num8", sf::Keyboard::Num8},
    {"Num9", sf::Keyboard::Num9},
    {"Escape", sf::Keyboard::Escape}, {"LControl", sf::Keyboard::LControl}, {"LShift", sf::Keyboard::LShift},
    {"LAlt", sf::Keyboard::LAlt}, {"LSystem", sf::Keyboard::LSystem}, {"RControl", sf::Keyboard::RControl},
    {"RShift", sf::Keyboard::RShift}, {"RAlt", sf::Keyboard::RAlt}, {"RSystem", sf::Keyboard::RSystem},
    {"Menu", sf::Keyboard::Menu}, {"LBracket", sf::Keyboard::LBracket}, {"RBracket", sf::Keyboard::RBracket},
    {"Semicolon", sf::Keyboard::Semicolon}, {"Comma", sf::Keyboard::Comma}, {"Period", sf::Keyboard::Period},
    {"Quote", sf::Keyboard::Quote}, {"Slash", sf::Keyboard::Slash}, {"Backslash", sf::Keyboard::Backslash},
    {"Tilde", sf::Keyboard::Tilde}, {"Equal", sf::Keyboard::Equal}, {"Hyphen", sf::Keyboard::Hyphen},
    {"Space", sf::Keyboard::Space}, {"Enter", sf::Keyboard::Enter}, {"Backspace", sf::Keyboard::Backspace},
    {"Tab", sf::Keyboard::Tab}, {"PageUp", sf::Keyboard::PageUp}, {"PageDown", sf::Keyboard::PageDown},
    {"End", sf::Keyboard::End}, {"Home", sf::Keyboard::Home}, {"Insert", sf::Keyboard::Insert},
    {"Delete", sf::Keyboard::Delete}, {"Add", sf::Keyboard::Add}, {"Subtract", sf::Keyboard::Subtract},
    {"Multiply", sf::Keyboard::Multiply}, {"Divide", sf::Keyboard::Divide}, {"Left", sf::Keyboard::Left},
    {"Right", sf::Keyboard::Right}, {"Up", sf::Keyboard::Up}, {"Down", sf::Keyboard::Down},
    {"Numpad0", sf::Keyboard::Numpad0}, {"Numpad1", sf::Keyboard::Numpad1}, {"Numpad2", sf::Keyboard::Numpad2},
    {"Numpad3", sf::Keyboard::Numpad3}, {"Numpad4", sf::Keyboard::Numpad4}, {"Numpad5", sf::Keyboard::Numpad5},
    {"Numpad6", sf::Keyboard::Numpad6}, {"Numpad7", sf::Keyboard::Numpad7}, {"Numpad8", sf::Keyboard::Numpad8},
    {"Numpad9", sf::Keyboard::Numpad9},
    {"F1", sf::Keyboard::F1}, {"F2", sf::Keyboard::F2}, {"F3", sf::Keyboard::F3}, {"F4", sf::Keyboard::F4},
    {"F5", sf::Keyboard::F5}, {"F6", sf::Keyboard::F6}, {"F7", sf::Keyboard::F7}, {"F8", sf::Keyboard::F8},
    {"F9", sf::Keyboard::F9}, {"F10", sf::Keyboard::F10}, {"F11", sf::Keyboard::F11},
    {"F12", sf::Keyboard::F12}, {"F13", sf::Keyboard::F13}, {"F14", sf::Keyboard::F14},
    {"F15", sf::Keyboard::F15},
    {"Pause", sf::Keyboard::Pause},
};

TEST(KeyNames, EveryNameTurnsIntoItsKeyAndEveryKeyBackIntoItsName) {
    for (const auto& [name, key] : kEveryKey) {
        // A name missing from the table throws here, which ends the test at that entry, while a
        // wrong key is only recorded and the loop goes on.
        EXPECT_EQ(keyByName.at(name), key) << name;
        EXPECT_EQ(nameByKey.at(key), name) << name;
    }
}

// The loop shows that all codes from 0 to 100 are present, and the size of 101 then leaves no room
// for others. The same size for the other table means that no key has a second name there.
TEST(KeyNames, EveryCodeFromZeroToOneHundredHasANameAndNoOtherNameExists) {
    const int kLastCode = 100;
    for (int code = 0; code <= kLastCode; ++code) {
        EXPECT_NO_THROW(nameByKey.at(static_cast<sf::Keyboard::Key>(code))) << code;
    }
    EXPECT_EQ(nameByKey.size(), static_cast<std::size_t>(kLastCode + 1));
    EXPECT_EQ(keyByName.size(), static_cast<std::size_t>(kLastCode + 1));
}

// The pair list uses SFML's enumerators and would follow them if their numbers changed, so this
// test uses plain numbers. Each landmark opens a run or ends the range: 26 letters take 0 to 25,
// so Num0 is 26, ten digits later comes Escape at 36, and F1 to F15 take 85 to 99, which leaves
// 100 for Pause.
TEST(KeyNames, LandmarkCodesSitWhereTheSettingsExpectThem) {
    EXPECT_EQ(keyByName.at("A"), static_cast<sf::Keyboard::Key>(0));
    EXPECT_EQ(keyByName.at("Num0"), static_cast<sf::Keyboard::Key>(26));
    EXPECT_EQ(keyByName.at("Escape"), static_cast<sf::Keyboard::Key>(36));
    EXPECT_EQ(keyByName.at("Space"), static_cast<sf::Keyboard::Key>(57));
    EXPECT_EQ(keyByName.at("Numpad0"), static_cast<sf::Keyboard::Key>(75));
    EXPECT_EQ(keyByName.at("F1"), static_cast<sf::Keyboard::Key>(85));
    EXPECT_EQ(keyByName.at("Pause"), static_cast<sf::Keyboard::Key>(100));
}

TEST(KeyNames, NamesAreCaseSensitiveAndUnknownNamesThrow) {
    // Lookup is exact, without trimming or change of case. "Unknown" and "KeyCount" are SFML
    // enumerators but not keys, and "Dash" is SFML's other name for Hyphen, which the table knows
    // only as "Hyphen".
    for (const char* name : {"a", "space", "SPACE", "num0", "", " A", "A ", "Unknown", "KeyCount", "Dash"}) {
        EXPECT_THROW(keyByName.at(name), std::out_of_range) << '"' << name << '"';
    }
}

// These are the codes just outside the table on either side, -1 and 101. Code that may receive
// them has to expect the exception or check first.
TEST(KeyNames, KeysOutsideTheTableHaveNoName) {
    EXPECT_THROW(nameByKey.at(sf::Keyboard::Unknown), std::out_of_range);
    EXPECT_THROW(nameByKey.at(sf::Keyboard::KeyCount), std::out_of_range);
}

}  // namespace
