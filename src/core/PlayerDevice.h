#pragma once

#include <optional>
#include <string>

// What a player plays with, as the "playerN.device" setting names it: a key
// set ("keyboard", also when the setting is absent), one of four game pads
// ("pad1" to "pad4", numbered in the order the pads were found), or a CPU
// player ("cpu"), which any number of players may be.
class PlayerDevice {
public:
    enum class Kind { Keyboard, Pad, Cpu };

    static constexpr int kMaxPads = 4;

    // The keyboard.
    PlayerDevice() = default;
    // Pad 0 to kMaxPads - 1; its setting name counts from 1.
    static PlayerDevice Pad(int index);
    static PlayerDevice Cpu();
    // The device a setting value names; nothing for a name that is none.
    static std::optional<PlayerDevice> FromName(const std::string& name);

    std::string Name() const;
    Kind GetKind() const { return kind; }
    bool IsKeyboard() const { return kind == Kind::Keyboard; }
    bool IsCpu() const { return kind == Kind::Cpu; }
    // The pad's index, 0 to kMaxPads - 1; nothing for a device that is no pad.
    std::optional<int> PadIndex() const;

    bool operator==(const PlayerDevice& other) const { return kind == other.kind && pad == other.pad; }
    bool operator!=(const PlayerDevice& other) const { return !(*this == other); }

private:
    PlayerDevice(Kind kind, int pad) : kind(kind), pad(pad) {}

    Kind kind = Kind::Keyboard;
    int pad = 0;
};
