/*
 * Looks up the text for a key in two steps: the table of special labels, built on the first call
 * and kept from then on, is searched first, then nameByKey, and a code found in neither gives "?".
 */
#include "core/KeyLabels.h"

#include <unordered_map>

#include "core/KeyNames.h"

namespace {

using Key = sf::Keyboard::Key;

// Every key whose label is not simply its settings name.
const std::unordered_map<Key, std::string>& Labels() {
    static const std::unordered_map<Key, std::string> labels = [] {
        std::unordered_map<Key, std::string> table = {
            {Key::Escape, "Esc"},         {Key::LControl, "L Ctrl"},   {Key::LShift, "L Shift"},
            {Key::LAlt, "L Alt"},         {Key::LSystem, "L Super"},   {Key::RControl, "R Ctrl"},
            {Key::RShift, "R Shift"},     {Key::RAlt, "R Alt"},        {Key::RSystem, "R Super"},
            {Key::LBracket, "["},         {Key::RBracket, "]"},        {Key::Semicolon, ";"},
            {Key::Comma, ","},            {Key::Period, "."},          {Key::Quote, "'"},
            {Key::Slash, "/"},            {Key::Backslash, "\\"},      {Key::Tilde, "`"},
            {Key::Equal, "="},            {Key::Hyphen, "-"},          {Key::PageUp, "Page Up"},
            {Key::PageDown, "Page Down"}, {Key::Add, "+"},             {Key::Subtract, "-"},
            {Key::Multiply, "*"},         {Key::Divide, "/"},          {Key::Left, "\u2190"},
            {Key::Right, "\u2192"},       {Key::Up, "\u2191"},         {Key::Down, "\u2193"},
        };
        // SFML numbers Num0 to Num9 and Numpad0 to Numpad9 consecutively, so adding the digit
        // reaches each key: Num0 + 8 is Num8 and gets "8".
        for (int digit = 0; digit <= 9; ++digit) {
            table.emplace(static_cast<Key>(Key::Num0 + digit), std::to_string(digit));
            table.emplace(static_cast<Key>(Key::Numpad0 + digit), std::to_string(digit));
        }
        return table;
    }();
    return labels;
}

}  // namespace

std::string KeyLabel(sf::Keyboard::Key key) {
    const auto label = Labels().find(key);
    if (label != Labels().end()) {
        return label->second;
    }
    // Letters, F keys and words such as "Space" reach this point, as their settings name already
    // reads well. find is used instead of at() so that a code outside the table, such as
    // sf::Keyboard::Unknown (-1), does not throw.
    const auto name = nameByKey.find(key);
    return name != nameByKey.end() ? name->second : "?";
}
