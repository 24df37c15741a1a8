#pragma once

#include <SDL2/SDL_joystick.h>

#include "input/PadState.h"

// A game pad of SDL's own, standing in for one plugged into the machine: made,
// it is plugged in; gone, it is pulled out. SDL's game controllers must be
// started (GamePads::Open) for as long as it lives.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Whether SDL made the pad.
    bool Plugged() const { return joystick != nullptr; }
    void PullOut();
    // Each axis from -1 to 1, right and down positive.
    void MoveStick(float x, float y);
    void SetButton(PadButton button, bool down);

private:
    SDL_Joystick* joystick = nullptr;
};
