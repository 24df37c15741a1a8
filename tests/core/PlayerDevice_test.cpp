/*
 * Checks the names of input devices in both directions: a name reads as an optional device, and
 * that device gives back its kind, pad index and name. Names must match exactly, including case
 * and blanks. Devices are also made by the default constructor and the static makers, then
 * compared with each other; the tests share no state.
 */
#include "core/PlayerDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PlayerDevice, EachNameReadsAsItsDeviceAndTheDeviceGivesTheNameBack) {
    struct Case {
        const char* name;
        PlayerDevice::Kind kind;
        // Empty for the keyboard and the CPU. For a pad it counts from zero while the name counts
        // from one, so "pad3" expects 2.
        std::optional<int> pad;
    };
    for (const Case& c : {Case{"keyboard", PlayerDevice::Kind::Keyboard, std::nullopt},
                          Case{"pad1", PlayerDevice::Kind::Pad, 0}, Case{"pad2", PlayerDevice::Kind::Pad, 1},
                          Case{"pad3", PlayerDevice::Kind::Pad, 2}, Case{"pad4", PlayerDevice::Kind::Pad, 3},
                          Case{"cpu", PlayerDevice::Kind::Cpu, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        const auto device = PlayerDevice::FromName(c.name);
        // Has to stop the test on failure, as the lines below dereference the optional.
        ASSERT_TRUE(device);
        EXPECT_EQ(device->GetKind(), c.kind);
        EXPECT_EQ(device->PadIndex(), c.pad);
        EXPECT_EQ(device->Name(), c.name);
    }
}

TEST(PlayerDevice, NamesOfNoDeviceReadAsNothing) {
    for (const char* name : {"", "pad0", "pad5", "pad", "pad01", "pad 1", " pad1", "pad1 ", "Pad1", "PAD1", "Keyboard",
                             "keyboard ", "keys", "pad9", "pad:", "CPU", "cpu ", "cpu1"}) {
        EXPECT_FALSE(PlayerDevice::FromName(name)) << "\"" << name << "\"";
    }
}

TEST(PlayerDevice, TheKeyboardIsTheDefaultAndDevicesAreEqualOnlyWhenTheSame) {
    EXPECT_TRUE(PlayerDevice().IsKeyboard());
    EXPECT_EQ(PlayerDevice(), *PlayerDevice::FromName("keyboard"));
    EXPECT_FALSE(PlayerDevice::Pad(0).IsKeyboard());
    EXPECT_EQ(PlayerDevice::Pad(2), PlayerDevice::Pad(2));
    EXPECT_NE(PlayerDevice::Pad(2), PlayerDevice::Pad(3));
    EXPECT_NE(PlayerDevice::Pad(0), PlayerDevice());
    EXPECT_TRUE(PlayerDevice::Cpu().IsCpu());
    EXPECT_FALSE(PlayerDevice::Cpu().IsKeyboard());
    EXPECT_FALSE(PlayerDevice().IsCpu());
    EXPECT_FALSE(PlayerDevice::Pad(0).IsCpu());
    EXPECT_NE(PlayerDevice::Cpu(), PlayerDevice());
    EXPECT_NE(PlayerDevice::Cpu(), PlayerDevice::Pad(0)) << "a CPU holds no pad, not pad1";
}

}  // namespace
