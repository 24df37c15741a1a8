#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/PlayerDevice.h"
#include "core/PlayerNames.h"

using PlayerDevices = std::array<PlayerDevice, kMaxPlayers>;

// A pad just plugged in goes to the first of the first `players` players on a
// keyboard, unless a player already plays on it (it came back). Returns the
// player given it; nothing when the pad was someone's already or every
// player is on a pad.
std::optional<int> SeatNewPad(PlayerDevices& devices, unsigned int players, int pad);

// The device after the player's own in the options' round, keyboard, pad1 to
// pad4 and back, passing over pads other players have.
PlayerDevice NextDevice(const PlayerDevices& devices, int player);

// What the screen says as a pad is given to a player: "Pad 2 is now Player 3's".
std::string SeatedNotice(int pad, int player);
