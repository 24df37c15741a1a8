#pragma once

#include <optional>
#include <string>

// What steers a player, as the "playerN.device" setting names it: the
// player's keys on the shared keyboard, or a CPU pilot.
enum class PlayerDevice { Keyboard, Cpu };

// The device a setting's value names ("keyboard", "cpu"); nothing for any other text.
std::optional<PlayerDevice> PlayerDeviceNamed(const std::string& name);
// The setting's value for the device.
std::string NameOf(PlayerDevice device);
