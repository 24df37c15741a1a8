#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "input/PadState.h"

// Up to four game pads through SDL's game-controller layer, which gives any
// pad SDL knows the standard layout. SDL is started for game controllers
// only; the window stays SFML's. A pad takes the lowest free place, pad 0 to
// 3, when it is found at start or plugged in, and gives it up when pulled out.
// Each update reads every pad once; while the game's window does not have the
// focus every pad reads as let go, and a button held as the focus comes back
// counts from its next press.
class GamePads {
public:
    static constexpr int kMaxPads = 4;

    // A pad plugged in or pulled out, seen at the last update.
    struct Change {
        int pad;
        bool connected;
    };
    using PressCallback = std::function<void(int pad, PadButton button)>;

    static GamePads* Instance();
    ~GamePads() { Close(); }

    // Starts SDL's game controllers and finds the pads present. False, with a
    // warning, when SDL cannot start: the game then plays on keys alone.
    bool Open();
    // Starts SDL's game controllers on a thread of their own (SDL takes some
    // milliseconds over it) unless they are open or starting; the next Open,
    // Update or Close waits for them, and Open says how it went.
    void StartOpening();
    // Closes every pad and SDL's game controllers; Open may start them again.
    void Close();
    // Notices pads plugged in or pulled out, reads every pad, then hands each
    // button that went down to every press callback.
    void Update();
    void SetFocused(bool hasFocus);

    bool Connected(int pad) const;
    // Neutral for a pad that is not there, and while the window lacks the focus.
    PadState State(int pad) const;
    // Whether the button went down at the last update; for screens, which read
    // the pads when they update rather than through callbacks.
    bool Pressed(int pad, PadButton button) const;
    // The pads plugged in and pulled out at the last update, in order.
    const std::vector<Change>& Changes() const { return changes; }
    // What SDL calls the pad, for the log and the options screen.
    std::string Name(int pad) const;

    // Called for every press of every pad; forgotten by ClearCallbacks.
    void RegisterPress(PressCallback callback);
    void ClearCallbacks();

private:
    struct Slot {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        // As the game sees it: neutral while the window lacks the focus.
        PadState state;
        // The buttons that went down at the last update.
        PadState pressed;
        // Buttons that may have been pressed for another window: up for the
        // game until seen up.
        PadState heldFromElsewhere;
    };

    GamePads() = default;
    // Why SDL could not start the controllers; none when it did. SDL keeps
    // its error for each thread, so the reason is taken where it arose.
    static std::optional<std::string> StartSdl();
    void HandleEvents();
    void Attach(int deviceIndex);
    void Detach(SDL_JoystickID id);
    // The pad as the game may see it now.
    PadState Read(Slot& slot) const;

    bool open = false;
    std::future<std::optional<std::string>> starting;
    bool focused = true;
    std::array<Slot, kMaxPads> slots{};
    std::vector<Change> changes;
    std::vector<PressCallback> callbacks;
};
