#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <memory>
#include <set>

#include "input/InputManager.h"

// A keyboard the test holds keys on, put in place of the real one as the
// InputManager's keyboard query for as long as it exists. The query shares
// the set of held keys, so it stays valid even if it outlives this object.
// It counts how often the keyboard was read.
class ScriptedKeyboard {
public:
    ScriptedKeyboard();
    ~ScriptedKeyboard();
    ScriptedKeyboard(const ScriptedKeyboard&) = delete;
    ScriptedKeyboard& operator=(const ScriptedKeyboard&) = delete;

    void Hold(sf::Keyboard::Key key);
    void Release(sf::Keyboard::Key key);
    // Holds the key for one input update, then lets it go for the next, so the
    // dispatcher sees one press and one release.
    void Tap(sf::Keyboard::Key key);
    int Reads() const { return *reads; }

private:
    std::shared_ptr<std::set<sf::Keyboard::Key>> held = std::make_shared<std::set<sf::Keyboard::Key>>();
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    InputManager::KeyboardQuery previousQuery;
};

// Binds the four players' keys the way the shipped settings do (player 1: W A S
// D, deflect Q, dash E; player 2: the arrows, RControl, RShift; player 3: I J K
// L, U, O; player 4: the keypad's 8 4 5 6, 7, 9) without reading a file.
void BindShippedKeys();
