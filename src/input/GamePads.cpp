/*
 * Keeps SDL game controllers in numbered slots and turns their readings into button states,
 * presses and plug changes. SDL may be started on another thread by StartOpening; Open collects
 * the result. Update then does the regular work: it handles plug events, reads the pads and calls
 * the press callbacks. State and Pressed answer from what the last Update stored. Buttons held
 * since before a pad came or the focus was lost are masked until they are let go. Close releases
 * the pads and SDL's subsystem, after which Open can start again.
 */
#include "input/GamePads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "core/Debug.h"

namespace {

struct ButtonOnLayout {
    PadButton button;
    SDL_GameControllerButton sdl;
};
// Reading, masking and press detection all loop over this table, so a PadButton without a row here
// is never reported as down.
const ButtonOnLayout kButtons[] = {
    {PadButton::South, SDL_CONTROLLER_BUTTON_A},
    {PadButton::East, SDL_CONTROLLER_BUTTON_B},
    {PadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
    {PadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
    {PadButton::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {PadButton::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {PadButton::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {PadButton::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};
// SDL's axes run from -32768 to 32767.
const float kAxisRange = 32767.f;

float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    // The negative end reaches one step further than the positive: -32768 / 32767 is just below
    // -1, hence the clamp.
    return std::max(-1.f, SDL_GameControllerGetAxis(controller, axis) / kAxisRange);
}

std::string PadNumber(int pad) {
    return std::to_string(pad + 1);
}

}  // namespace

GamePads* GamePads::Instance() {
    static GamePads instance;
    return &instance;
}

std::optional<std::string> GamePads::StartSdl() {
    // The game handles its own quitting; SDL must not take Ctrl+C or SIGTERM from it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return std::string(SDL_GetError());
    }
    return std::nullopt;
}

// Does nothing when SDL is already open or a start is under way, so repeated calls start one
// thread at most.
void GamePads::StartOpening() {
    if (!open && !starting.valid()) {
        starting = std::async(std::launch::async, [] {
            std::optional<std::string> problem = StartSdl();
            // SDL keeps per-thread state (its error text) that it frees itself
            // only for threads it made; this one ends here.
            SDL_TLSCleanup();
            return problem;
        });
    }
}

bool GamePads::Open() {
    if (open) {
        return true;
    }
    // Waits for a start that is still running. Taking the result empties the future, so calling
    // Open again after a failure tries afresh on the calling thread.
    const std::optional<std::string> problem = starting.valid() ? starting.get() : StartSdl();
    if (problem) {
        Debug::Log<GamePads>("Game pads cannot be used: " + *problem, LogLevel::Warning);
        return false;
    }
    open = true;
    // The pads present now arrive as plug-in events at the first update.
    return true;
}

void GamePads::Close() {
    // A start still under way is finished first; otherwise the subsystem it brings up would be
    // left running.
    if (starting.valid()) {
        Open();
    }
    if (!open) {
        return;
    }
    // The controllers are closed while their subsystem is still up. Registered callbacks are kept.
    for (Slot& slot : slots) {
        if (slot.controller) {
            SDL_GameControllerClose(slot.controller);
        }
        slot = Slot();
    }
    changes.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open = false;
}

void GamePads::Update() {
    // Cleared before any early return, so plug changes last for one update and are not seen twice.
    changes.clear();
    if (starting.valid()) {
        Open();
    }
    if (!open) {
        return;
    }
    HandleEvents();
    for (int pad = 0; pad < kMaxPads; ++pad) {
        Slot& slot = slots[static_cast<std::size_t>(pad)];
        if (!slot.controller) {
            continue;
        }
        // Copied before Read replaces it: a press is a button that is down now and was up at the
        // last update.
        const PadState before = slot.state;
        slot.state = Read(slot);
        slot.pressed = PadState();
        for (const ButtonOnLayout& mapped : kButtons) {
            if (slot.state.IsDown(mapped.button) && !before.IsDown(mapped.button)) {
                slot.pressed.SetDown(mapped.button, true);
                // Callbacks run in the middle of the loop, when pads with higher numbers still
                // hold the last update's state.
                for (const PressCallback& callback : callbacks) {
                    callback(pad, mapped.button);
                }
            }
        }
    }
}

void GamePads::HandleEvents() {
    // Also reads every pad's buttons and axes, and notices pads plugged in or pulled out.
    SDL_PumpEvents();
    SDL_Event event;
    // The two event types are neighbours, so this range takes just them, in the order they were
    // queued. It has to come before the flush below, which would discard them.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED) > 0) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            Attach(event.cdevice.which);
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            Detach(event.cdevice.which);
        }
    }
    // The rest (every button and axis move, the joystick layer's own plug
    // events) is read from the pads directly; left queued it would pile up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// SDL's plug-in event carries a device index, while its removal event carries an instance id. The
// id is therefore looked up and stored here for Detach to match.
void GamePads::Attach(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const auto known = std::find_if(slots.begin(), slots.end(), [id](const Slot& slot) { return slot.id == id; });
    // The lowest empty slot is taken: if the first of three pads is pulled out, the next one to
    // arrive becomes Pad 1.
    const auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.controller; });
    if (known != slots.end()) {
        return;
    }
    if (free == slots.end()) {
        Debug::Log<GamePads>("A fifth pad is ignored: four are in use", LogLevel::Warning);
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Debug::Log<GamePads>(std::string("A pad could not be opened: ") + SDL_GetError(), LogLevel::Warning);
        return;
    }
    free->controller = controller;
    free->id = id;
    free->state = PadState();
    // A button held as the pad comes does not count as a press.
    free->heldFromElsewhere = PadState();
    for (const ButtonOnLayout& mapped : kButtons) {
        free->heldFromElsewhere.SetDown(mapped.button, true);
    }
    const int pad = static_cast<int>(free - slots.begin());
    changes.push_back({pad, true});
    Debug::Log<GamePads>("Pad " + PadNumber(pad) + " connected: " + Name(pad), LogLevel::Info);
}

void GamePads::Detach(SDL_JoystickID id) {
    for (int pad = 0; pad < kMaxPads; ++pad) {
        Slot& slot = slots[static_cast<std::size_t>(pad)];
        if (slot.controller && slot.id == id) {
            SDL_GameControllerClose(slot.controller);
            // Resetting the slot drops its state and presses with the controller. The other pads
            // keep their slots, and so their numbers.
            slot = Slot();
            changes.push_back({pad, false});
            Debug::Log<GamePads>("Pad " + PadNumber(pad) + " pulled out", LogLevel::Info);
        }
    }
}

PadState GamePads::Read(Slot& slot) const {
    PadState state;
    // Without focus everything reads as let go, and the masks stay as they are until focus
    // returns.
    if (!focused) {
        return state;
    }
    for (const ButtonOnLayout& mapped : kButtons) {
        const bool down = SDL_GameControllerGetButton(slot.controller, mapped.sdl) != 0;
        if (!down) {
            // Seeing the button up lifts its mask. If South is held as focus returns, it reads as
            // up until it is released, and the next push counts as a press.
            slot.heldFromElsewhere.SetDown(mapped.button, false);
        }
        state.SetDown(mapped.button, down && !slot.heldFromElsewhere.IsDown(mapped.button));
    }
    // The raw position: no dead zone is taken out here.
    state.stick = {Axis(slot.controller, SDL_CONTROLLER_AXIS_LEFTX), Axis(slot.controller, SDL_CONTROLLER_AXIS_LEFTY)};
    return state;
}

void GamePads::SetFocused(bool hasFocus) {
    // Masks are set on the change from focused to unfocused, so buttons held through a switch to
    // another window do not count as presses on return.
    if (focused && !hasFocus) {
        for (Slot& slot : slots) {
            for (const ButtonOnLayout& mapped : kButtons) {
                slot.heldFromElsewhere.SetDown(mapped.button, true);
            }
        }
    }
    focused = hasFocus;
}

bool GamePads::Connected(int pad) const {
    return pad >= 0 && pad < kMaxPads && slots[static_cast<std::size_t>(pad)].controller != nullptr;
}

PadState GamePads::State(int pad) const {
    // The stored state may date from before the focus was lost, so focus is checked here too and
    // not just in Read.
    if (!Connected(pad) || !focused) {
        return PadState();
    }
    return slots[static_cast<std::size_t>(pad)].state;
}

// True from the update that saw the button go down until the next one, which rebuilds the presses.
bool GamePads::Pressed(int pad, PadButton button) const {
    return Connected(pad) && slots[static_cast<std::size_t>(pad)].pressed.IsDown(button);
}

std::string GamePads::Name(int pad) const {
    if (!Connected(pad)) {
        return "";
    }
    const char* name = SDL_GameControllerName(slots[static_cast<std::size_t>(pad)].controller);
    return name ? name : "a pad SDL has no name for";
}

void GamePads::RegisterPress(PressCallback callback) {
    callbacks.push_back(std::move(callback));
}

void GamePads::ClearCallbacks() {
    callbacks.clear();
}
