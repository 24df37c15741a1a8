/*
 * Checks the short text KeyLabel gives for keys, first for chosen examples and then for the whole
 * range of SFML key codes. Labels need not be unique: Num9 and Numpad9 both show "9", so a label
 * cannot be turned back into a key.
 */
#include "core/KeyLabels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Key = sf::Keyboard::Key;

}  // namespace

TEST(KeyLabels, KeysShowAsPrintedOnThemAndTheRestByTheirSettingsName) {
    const struct {
        Key key;
        const char* label;
    } cases[] = {
        {Key::A, "A"},           {Key::Z, "Z"},          {Key::Num0, "0"},        {Key::Num9, "9"},
        {Key::Numpad0, "0"},     {Key::Numpad8, "8"},    {Key::Numpad9, "9"},     {Key::RControl, "R Ctrl"},
        {Key::RShift, "R Shift"}, {Key::LControl, "L Ctrl"}, {Key::Escape, "Esc"}, {Key::Up, "\u2191"},
        {Key::Left, "\u2190"},   {Key::Down, "\u2193"},  {Key::Right, "\u2192"},  {Key::Space, "Space"},
        {Key::Enter, "Enter"},   {Key::F1, "F1"},        {Key::F15, "F15"},       {Key::Pause, "Pause"},
        {Key::PageDown, "Page Down"}, {Key::Hyphen, "-"}, {Key::Unknown, "?"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(KeyLabel(entry.key), entry.label) << "key code " << entry.key;
    }
}

TEST(KeyLabels, EveryKeyTheGameNamesHasALabel) {
    // Unknown is -1 in SFML and lies outside this loop. It is the key shown as "?", so that text
    // for any code here would mean a missing label.
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code) {
        const std::string label = KeyLabel(static_cast<Key>(code));
        EXPECT_FALSE(label.empty()) << "key code " << code;
        EXPECT_NE(label, "?") << "key code " << code;
    }
}
