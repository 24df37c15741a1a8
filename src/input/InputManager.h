#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <cstddef>
#include <deque>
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
// The window's own key events fill in what one read a frame misses: a key
// pressed and let go between two reads still counts as pressed. Only the
// game's window counts: while another window has the focus every key is up,
// and a key still held when the focus comes back counts from its next press.
// Each press and release of a watched key is logged once, after its callbacks.
// It owns the callbacks, and what they refer to must outlive the frame loop.
// The keys and most callbacks are a level's (its players'), forgotten with
// it; the screens' callbacks are lasting: they hear keys for the whole run.
class InputManager {
public:
    using Callback = std::function<void(sf::Keyboard::Key)>;
    using KeyboardQuery = std::function<KeyboardState()>;

    static InputManager* Instance();

    void RegisterKey(sf::Keyboard::Key key);
    void RegisterAction(KeyEvent event, Callback callback);
    // Called whatever level stands: Clear keeps it. Lasting callbacks are
    // called before the level's, so a screen's key (Space to the menu) acts
    // before a player's action bound to the same key.
    void RegisterLastingAction(KeyEvent event, Callback callback);
    void Update();
    // Forgets every watched key and callback but the lasting ones, as the
    // objects that registered them go.
    void Clear();

    // The window's key and focus events, handed on by the frame loop; the
    // window must report no repeats of a held key.
    void OnWindowKeyPressed(sf::Keyboard::Key key);
    void OnWindowKeyReleased(sf::Keyboard::Key key);
    void SetFocused(bool hasFocus);
    // The whole keyboard as the game may see it now: every key up while another
    // window has the focus, and a key held since then up until it is let go.
    KeyboardState ReadKeyboardInFocus();
    // Every watched key down now counts as pressed already, so the next update
    // reports it held: a key that acted on a screen being left does not act
    // again, as a press, on the next one.
    void TakeHeldKeysAsSeen();
    // Whether the last update saw the watched key down.
    bool IsHeld(sf::Keyboard::Key key) const { return pressedKeys.count(key) > 0; }

    std::unordered_set<sf::Keyboard::Key> registeredKeys;
    std::unordered_set<sf::Keyboard::Key> pressedKeys;
    std::unordered_map<KeyEvent, std::vector<Callback>> actions;
    std::unordered_map<KeyEvent, std::vector<Callback>> lastingActions;
    // The real-time state of the whole keyboard; tests replace it with a
    // scripted one.
    KeyboardQuery readKeyboard = &XKeyboard::Read;

private:
    // A key's changes seen only on the keyboard so far; more than this and its events are not coming.
    static constexpr std::size_t kMostChangesAheadOfEvents = 4;

    InputManager();
    // Whether a window event is the late news of the key's oldest change taken from the keyboard.
    bool CatchesUpWithKeyboard(sf::Keyboard::Key key, KeyEvent change);
    void NoteChangeAheadOfEvents(sf::Keyboard::Key key, KeyEvent change);
    KeyEvent Sample(sf::Keyboard::Key key, const KeyboardState& keyboard,
                    std::unordered_set<sf::Keyboard::Key>& pressesForNextUpdate);
    void Dispatch(KeyEvent event, sf::Keyboard::Key key);
    // One line per press and per release of a watched key, once its callbacks
    // have run: what a watcher of the game (a played test) waits for, where
    // the held-key lines come every frame.
    void LogChange(KeyEvent event, sf::Keyboard::Key key);

    // Without a window (tests that run frames by hand) the game has the focus.
    bool focused = true;
    // Pressed, and let go, in the window since the last update; down or not by now.
    std::unordered_set<sf::Keyboard::Key> windowPresses;
    std::unordered_set<sf::Keyboard::Key> windowReleases;
    // Presses and releases taken from the keyboard before the window's events of them came, oldest first.
    std::unordered_map<sf::Keyboard::Key, std::deque<KeyEvent>> changesAheadOfEvents;
    // Keys that may have been pressed for another window: up for the game
    // until seen up.
    KeyboardState heldFromElsewhere;
};
