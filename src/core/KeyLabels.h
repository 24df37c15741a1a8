#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <string>

// A key as the screens show it to players: short and as printed on the key
// ("R Ctrl", "Esc", the arrows as arrows), where the settings file keeps its
// own names (RControl, Escape). The number pad's digits show as bare digits
// ("8"), like the top row's. A key with no name shows as "?".
std::string KeyLabel(sf::Keyboard::Key key);
