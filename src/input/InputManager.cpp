#include "input/InputManager.h"

#include "core/Debug.h"
#include "core/KeyNames.h"
#include "input/GamePads.h"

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

void InputManager::RegisterLastingAction(KeyEvent event, Callback callback) {
    lastingActions[event].push_back(std::move(callback));
    Debug::Log<InputManager>("Registered lasting action for event", LogLevel::Info);
}

void InputManager::Clear() {
    registeredKeys.clear();
    pressedKeys.clear();
    changesAheadOfEvents.clear();
    actions.clear();
}

void InputManager::Update() {
    if (registeredKeys.empty()) {
        return;
    }
    const KeyboardState keyboard = ReadKeyboardInFocus();
    std::unordered_set<sf::Keyboard::Key> pressesForNextUpdate;
    for (const sf::Keyboard::Key key : registeredKeys) {
        const KeyEvent event = Sample(key, keyboard, pressesForNextUpdate);
        Dispatch(event, key);
        LogChange(event, key);
    }
    windowPresses = std::move(pressesForNextUpdate);
    windowReleases.clear();
}

void InputManager::TakeHeldKeysAsSeen() {
    const KeyboardState keyboard = ReadKeyboardInFocus();
    for (const sf::Keyboard::Key key : registeredKeys) {
        if (keyboard.IsDown(key) || windowPresses.count(key) > 0) {
            pressedKeys.insert(key);
            if (windowPresses.erase(key) == 0) {
                NoteChangeAheadOfEvents(key, KeyEvent::Pressed);
            }
        }
    }
}

void InputManager::OnWindowKeyPressed(sf::Keyboard::Key key) {
    if (!focused) {
        return;
    }
    heldFromElsewhere.SetDown(key, false);
    if (!CatchesUpWithKeyboard(key, KeyEvent::Pressed)) {
        windowPresses.insert(key);
    }
}

void InputManager::OnWindowKeyReleased(sf::Keyboard::Key key) {
    heldFromElsewhere.SetDown(key, false);
    if (!CatchesUpWithKeyboard(key, KeyEvent::Released) && focused) {
        windowReleases.insert(key);
    }
}

// The window's events come a frame or more after the keyboard shows what they
// tell, and in order: an event of a change already taken from the keyboard is
// no new change, and any other event means those changes' events are not coming.
bool InputManager::CatchesUpWithKeyboard(sf::Keyboard::Key key, KeyEvent change) {
    auto& ahead = changesAheadOfEvents[key];
    if (!ahead.empty() && ahead.front() == change) {
        ahead.pop_front();
        return true;
    }
    ahead.clear();
    return false;
}

void InputManager::NoteChangeAheadOfEvents(sf::Keyboard::Key key, KeyEvent change) {
    auto& ahead = changesAheadOfEvents[key];
    if (ahead.size() == kMostChangesAheadOfEvents) {
        ahead.pop_front();
    }
    ahead.push_back(change);
}

void InputManager::SetFocused(bool hasFocus) {
    // The pads follow the window's focus just as the keys do.
    GamePads::Instance()->SetFocused(hasFocus);
    if (focused && !hasFocus) {
        heldFromElsewhere.SetAllDown();
        windowPresses.clear();
        windowReleases.clear();
        changesAheadOfEvents.clear();
    }
    if (focused != hasFocus) {
        Debug::Log<InputManager>(hasFocus ? "The window has the focus: keys count" : "The window lost the focus: keys do not count",
                                 LogLevel::Info);
    }
    focused = hasFocus;
}

KeyboardState InputManager::ReadKeyboardInFocus() {
    KeyboardState seen;
    if (!focused) {
        return seen;
    }
    const KeyboardState keyboard = readKeyboard();
    // From Unknown, which stands for every key the game cannot name.
    for (int code = sf::Keyboard::Unknown; code < sf::Keyboard::KeyCount; ++code) {
        const auto key = static_cast<sf::Keyboard::Key>(code);
        if (!keyboard.IsDown(key)) {
            heldFromElsewhere.SetDown(key, false);
        }
        seen.SetDown(key, keyboard.IsDown(key) && !heldFromElsewhere.IsDown(key));
    }
    return seen;
}

KeyEvent InputManager::Sample(sf::Keyboard::Key key, const KeyboardState& keyboard,
                              std::unordered_set<sf::Keyboard::Key>& pressesForNextUpdate) {
    const bool pressedInWindow = windowPresses.count(key) > 0;
    if (pressedKeys.count(key) > 0 && windowReleases.count(key) > 0) {
        // X repeats a held key as a release and a press together; a key still
        // down at the update was not let go, and its release was that repeat,
        // whose press may come only by the next update (no hand lets go and
        // presses again so fast).
        if (keyboard.IsDown(key)) {
            return KeyEvent::Held;
        }
        // Let go since the last update and perhaps pressed again: the release
        // comes first, and the new press waits for the next update.
        pressedKeys.erase(key);
        if (pressedInWindow) {
            pressesForNextUpdate.insert(key);
        }
        return KeyEvent::Released;
    }
    if (keyboard.IsDown(key) || pressedInWindow) {
        if (!pressedKeys.insert(key).second) {
            return KeyEvent::Held;
        }
        if (!pressedInWindow) {
            NoteChangeAheadOfEvents(key, KeyEvent::Pressed);
        }
        return KeyEvent::Pressed;
    }
    if (pressedKeys.erase(key) == 0) {
        return KeyEvent::Idle;
    }
    NoteChangeAheadOfEvents(key, KeyEvent::Released);
    return KeyEvent::Released;
}

void InputManager::LogChange(KeyEvent event, sf::Keyboard::Key key) {
    if (event == KeyEvent::Pressed) {
        Debug::Log<InputManager>("Pressed key " + nameByKey.at(key), LogLevel::Info);
    } else if (event == KeyEvent::Released) {
        Debug::Log<InputManager>("Released key " + nameByKey.at(key), LogLevel::Info);
    }
}

void InputManager::Dispatch(KeyEvent event, sf::Keyboard::Key key) {
    for (const auto* registry : {&lastingActions, &actions}) {
        const auto callbacks = registry->find(event);
        if (callbacks == registry->end()) {
            continue;
        }
        for (const auto& callback : callbacks->second) {
            callback(key);
        }
    }
}
