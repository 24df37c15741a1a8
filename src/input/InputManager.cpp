#include "input/InputManager.h"

#include "core/Debug.h"
#include "core/KeyNames.h"

InputManager* InputManager::Instance() {
    static InputManager instance;
    return &instance;
}

InputManager::InputManager() {
    Debug::Log<InputManager>("Constructed", LogLevel::Info);
}

void InputManager::RegisterKey(sf::Keyboard::Key key) {
    if (registeredKeys.insert(key).second) {
        Debug::Log<InputManager>("Registered key " + nameByKey.at(key), LogLevel::Info);
    } else {
        Debug::Log<InputManager>("Can't register already registered key " + nameByKey.at(key), LogLevel::Warning);
    }
}

void InputManager::RegisterAction(KeyEvent event, Callback callback) {
    actions[event].push_back(std::move(callback));
    Debug::Log<InputManager>("Registered action for event", LogLevel::Info);
}

void InputManager::Clear() {
    registeredKeys.clear();
    pressedKeys.clear();
    actions.clear();
}

void InputManager::Update() {
    if (registeredKeys.empty()) {
        return;
    }
    const KeyboardState keyboard = readKeyboard();
    for (const sf::Keyboard::Key key : registeredKeys) {
        Dispatch(Sample(key, keyboard), key);
    }
}

KeyEvent InputManager::Sample(sf::Keyboard::Key key, const KeyboardState& keyboard) {
    if (keyboard.IsDown(key)) {
        return pressedKeys.insert(key).second ? KeyEvent::Pressed : KeyEvent::Held;
    }
    return pressedKeys.erase(key) > 0 ? KeyEvent::Released : KeyEvent::Idle;
}

void InputManager::Dispatch(KeyEvent event, sf::Keyboard::Key key) {
    const auto callbacks = actions.find(event);
    if (callbacks == actions.end()) {
        return;
    }
    for (const auto& callback : callbacks->second) {
        callback(key);
    }
}
