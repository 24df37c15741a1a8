#include "core/PlayerDevice.h"

#include <utility>

namespace {

const std::pair<PlayerDevice, const char*> kNames[] = {{PlayerDevice::Keyboard, "keyboard"},
                                                       {PlayerDevice::Cpu, "cpu"}};

}  // namespace

std::optional<PlayerDevice> PlayerDeviceNamed(const std::string& name) {
    for (const auto& [device, text] : kNames) {
        if (name == text) {
            return device;
        }
    }
    return std::nullopt;
}

std::string NameOf(PlayerDevice device) {
    for (const auto& [named, text] : kNames) {
        if (named == device) {
            return text;
        }
    }
    return {};
}
