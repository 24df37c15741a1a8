#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <string>
#include <unordered_map>

// Key names as the settings file and the log write them: the SFML enumerator
// names for codes 0 ("A") to 100 ("Pause"). Read with at(): an unknown name or
// code throws std::out_of_range.
extern const std::unordered_map<std::string, sf::Keyboard::Key> keyByName;
extern const std::unordered_map<sf::Keyboard::Key, std::string> nameByKey;
