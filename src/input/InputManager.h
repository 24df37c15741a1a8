#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "input/KeyEvent.h"
#include "input/KeyboardState.h"
#include "input/XKeyboard.h"

// Reads the keyboard once a frame, in one query whatever the number of watched
// keys, and hands each watched key's event to every callback registered for
// that event; callbacks pick out their own keys.
// It owns the callbacks, and what they refer to must outlive the frame loop.
class InputManager {
public:
    using Callback = std::function<void(sf::Keyboard::Key)>;
    using KeyboardQuery = std::function<KeyboardState()>;

    static InputManager* Instance();

    void RegisterKey(sf::Keyboard::Key key);
    void RegisterAction(KeyEvent event, Callback callback);
    void Update();
    // Forgets every watched key and callback, as the objects that registered them go.
    void Clear();

    std::unordered_set<sf::Keyboard::Key> registeredKeys;
    std::unordered_set<sf::Keyboard::Key> pressedKeys;
    std::unordered_map<KeyEvent, std::vector<Callback>> actions;
    // The real-time state of the whole keyboard; tests replace it with a
    // scripted one.
    KeyboardQuery readKeyboard = &XKeyboard::Read;

private:
    InputManager();
    KeyEvent Sample(sf::Keyboard::Key key, const KeyboardState& keyboard);
    void Dispatch(KeyEvent event, sf::Keyboard::Key key);
};
