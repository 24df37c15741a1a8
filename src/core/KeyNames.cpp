/*
 * Builds the lookup tables between key codes and names, both from the same ordered list, so that
 * each is the other's inverse. A name's place in that list is its code, so the order of the steps
 * that fill it matters as much as the names.
 */
#include "core/KeyNames.h"

#include <vector>

namespace {

// In enumeration order: the position in this list is the key code.
std::vector<std::string> KeyNamesInCodeOrder() {
    std::vector<std::string> names;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        names.emplace_back(1, letter);
    }
    // The 26 letters took codes 0 to 25, so the top row's digits get 26 to 35.
    for (int digit = 0; digit <= 9; ++digit) {
        names.push_back("Num" + std::to_string(digit));
    }
    // These take codes 36 ("Escape") to 74 ("Down"). A name added, dropped or moved here shifts
    // the code of the names after it, so the list must keep SFML's order.
    for (const char* name : {"Escape",   "LControl",  "LShift",   "LAlt",      "LSystem",  "RControl", "RShift",
                             "RAlt",     "RSystem",   "Menu",     "LBracket",  "RBracket", "Semicolon", "Comma",
                             "Period",   "Quote",     "Slash",    "Backslash", "Tilde",    "Equal",    "Hyphen",
                             "Space",    "Enter",     "Backspace", "Tab",      "PageUp",   "PageDown", "End",
                             "Home",     "Insert",    "Delete",   "Add",       "Subtract", "Multiply", "Divide",
                             "Left",     "Right",     "Up",       "Down"}) {
        names.emplace_back(name);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        names.push_back("Numpad" + std::to_string(digit));
    }
    // The number pad took 75 to 84, so F1 is 85 and F15 is 99, which leaves 100 for "Pause".
    for (int number = 1; number <= 15; ++number) {
        names.push_back("F" + std::to_string(number));
    }
    names.emplace_back("Pause");
    return names;
}

std::unordered_map<std::string, sf::Keyboard::Key> BuildKeyByName() {
    std::unordered_map<std::string, sf::Keyboard::Key> table;
    const auto names = KeyNamesInCodeOrder();
    for (std::size_t code = 0; code < names.size(); ++code) {
        table.emplace(names[code], static_cast<sf::Keyboard::Key>(code));
    }
    return table;
}

std::unordered_map<sf::Keyboard::Key, std::string> BuildNameByKey() {
    std::unordered_map<sf::Keyboard::Key, std::string> table;
    const auto names = KeyNamesInCodeOrder();
    for (std::size_t code = 0; code < names.size(); ++code) {
        table.emplace(static_cast<sf::Keyboard::Key>(code), names[code]);
    }
    return table;
}

}  // namespace

// Both tables are filled during static initialization, so an initializer in another source file
// cannot count on finding them ready.
const std::unordered_map<std::string, sf::Keyboard::Key> keyByName = BuildKeyByName();
const std::unordered_map<sf::Keyboard::Key, std::string> nameByKey = BuildNameByKey();
