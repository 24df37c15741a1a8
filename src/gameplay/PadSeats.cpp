#include "gameplay/PadSeats.h"

#include <algorithm>

std::optional<int> SeatNewPad(PlayerDevices& devices, unsigned int players, int pad) {
    const PlayerDevice newPad = PlayerDevice::Pad(pad);
    if (std::find(devices.begin(), devices.end(), newPad) != devices.end()) {
        return std::nullopt;
    }
    const std::size_t inGame = std::min<std::size_t>(players, devices.size());
    for (std::size_t player = 0; player < inGame; ++player) {
        if (devices[player].IsKeyboard()) {
            devices[player] = newPad;
            return static_cast<int>(player);
        }
    }
    return std::nullopt;
}

std::string SeatedNotice(int pad, int player) {
    return "Pad " + std::to_string(pad + 1) + " is now Player " + std::to_string(player + 1) + "'s";
}
