#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "input/KeyEvent.h"

// Polls the watched keys once a frame and hands each key's event to every
// callback registered for that event; callbacks pick out their own keys.
// It owns the callbacks, and what they refer to must outlive the frame loop.
class InputManager {
public:
    using Callback = std::function<void(sf::Keyboard::Key)>;
    using KeyQuery = std::function<bool(sf::Keyboard::Key)>;

    static InputManager* Instance();

    void RegisterKey(sf::Keyboard::Key key);
    void RegisterAction(KeyEvent event, Callback callback);
    void Update();

    std::unordered_set<sf::Keyboard::Key> registeredKeys;
    std::unordered_set<sf::Keyboard::Key> pressedKeys;
    std::unordered_map<KeyEvent, std::vector<Callback>> actions;
    // The real-time keyboard; tests replace it with a scripted one.
    KeyQuery isKeyDown = &sf::Keyboard::isKeyPressed;

private:
    InputManager();
    KeyEvent Sample(sf::Keyboard::Key key);
    void Dispatch(KeyEvent event, sf::Keyboard::Key key);
};
