/*
 * Plugs a virtual SDL joystick into the test process and plays it by hand. The constructor
 * attaches the device and keeps it open, and MoveStick and SetButton write to that open handle.
 * What they set reaches SDL's readers at the next joystick update, not at once. PullOut closes and
 * detaches the device, and the destructor relies on it for cleanup.
 */
#include "support/VirtualPad.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace {

SDL_GameControllerButton SdlButton(PadButton button) {
    switch (button) {
        case PadButton::South: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::East: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::Count: break;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Clamps first, so a value past the ends cannot overflow Sint16. One scale serves both signs: -1
// gives -32767, and 0.5 gives 16383.5, rounded to 16384.
Sint16 AxisValue(float value) {
    return static_cast<Sint16>(std::lround(std::fmax(-1.f, std::fmin(1.f, value)) * 32767.f));
}

}  // namespace

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc description;
    // Fields not set below, SDL's optional callbacks among them, must be zero rather than stack
    // garbage.
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // A game controller's type gives it the standard layout: buttons and axes in SDL's order.
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index >= 0) {
        joystick = SDL_JoystickOpen(index);
    }
}

VirtualPad::~VirtualPad() {
    PullOut();
}

void VirtualPad::PullOut() {
    if (!joystick) {
        return;
    }
    // Taken before the close, while the handle is still valid. Detaching needs a device index,
    // which can shift as pads come and go, so the loop finds it again by this id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    // Makes a second call return early, as when the destructor follows an explicit PullOut.
    joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
    }
}

void VirtualPad::MoveStick(float x, float y) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(y));
}

void VirtualPad::SetButton(PadButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, SdlButton(button), down ? 1 : 0);
}
