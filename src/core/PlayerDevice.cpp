/*
 * Converts between a device and its setting name. Name and FromName share the same constants, and
 * pads are stored from 0 but named from 1.
 */
#include "core/PlayerDevice.h"

namespace {

const char* const kKeyboardName = "keyboard";
const char* const kPadPrefix = "pad";
const char* const kCpuName = "cpu";

}  // namespace

PlayerDevice PlayerDevice::Pad(int index) {
    return PlayerDevice(Kind::Pad, index);
}

PlayerDevice PlayerDevice::Cpu() {
    // The index stays 0 because operator== compares it too: any two CPU players are equal.
    return PlayerDevice(Kind::Cpu, 0);
}

std::optional<PlayerDevice> PlayerDevice::FromName(const std::string& name) {
    if (name == kKeyboardName) {
        return PlayerDevice();
    }
    if (name == kCpuName) {
        return Cpu();
    }
    const std::string prefix = kPadPrefix;
    // One digit from 1 to kMaxPads, nothing around it: "pad01" or "pad 1" is no pad.
    if (name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0) {
        // "pad3" gives 3 and so Pad(2). Other characters fall outside the range: "pad0" gives 0,
        // "padx" gives 120 - 48 = 72.
        const int number = name.back() - '0';
        if (number >= 1 && number <= kMaxPads) {
            return Pad(number - 1);
        }
    }
    return std::nullopt;
}

std::string PlayerDevice::Name() const {
    if (kind == Kind::Pad) {
        return kPadPrefix + std::to_string(pad + 1);
    }
    return kind == Kind::Cpu ? kCpuName : kKeyboardName;
}

std::optional<int> PlayerDevice::PadIndex() const {
    if (kind == Kind::Pad) {
        return pad;
    }
    return std::nullopt;
}
