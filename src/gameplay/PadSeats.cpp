/*
 * Decides which device a player gets, both when a pad is plugged in and when the options step to
 * the next choice. Neither way hands out a pad that another player holds.
 */
#include "gameplay/PadSeats.h"

#include <algorithm>
#include <vector>

std::optional<int> SeatNewPad(PlayerDevices& devices, unsigned int players, int pad) {
    const PlayerDevice newPad = PlayerDevice::Pad(pad);
    if (std::find(devices.begin(), devices.end(), newPad) != devices.end()) {
        return std::nullopt;
    }
    // `players` may exceed the number of seats, so it is capped before it is used for indexing.
    const std::size_t inGame = std::min<std::size_t>(players, devices.size());
    for (std::size_t player = 0; player < inGame; ++player) {
        if (devices[player].IsKeyboard()) {
            devices[player] = newPad;
            return static_cast<int>(player);
        }
    }
    return std::nullopt;
}

PlayerDevice NextDevice(const PlayerDevices& devices, int player) {
    // Keyboard first, then the pads in order, then a CPU, which any number of players may be.
    std::vector<PlayerDevice> round = {PlayerDevice()};
    for (int pad = 0; pad < PlayerDevice::kMaxPads; ++pad) {
        round.push_back(PlayerDevice::Pad(pad));
    }
    round.push_back(PlayerDevice::Cpu());
    const PlayerDevice own = devices.at(static_cast<std::size_t>(player));
    const auto at = std::find(round.begin(), round.end(), own);
    // A device outside the round counts as the keyboard, so the search goes on from the first pad.
    const std::size_t start = at == round.end() ? 0 : static_cast<std::size_t>(at - round.begin());
    for (std::size_t step = 1; step <= round.size(); ++step) {
        // Wraps past the end: with four pads there are six entries, and from the CPU at 5 the next
        // is 6 % 6 = 0, the keyboard.
        const PlayerDevice next = round[(start + step) % round.size()];
        // Only a device with a pad index can be taken; the others may be shared.
        const bool taken = next.PadIndex() && std::find(devices.begin(), devices.end(), next) != devices.end();
        if (!taken) {
            return next;
        }
    }
    return own;
}

std::string SeatedNotice(int pad, int player) {
    return "Pad " + std::to_string(pad + 1) + " is now Player " + std::to_string(player + 1) + "'s";
}
