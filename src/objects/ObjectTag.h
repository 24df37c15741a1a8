#pragma once

// What kind of object a GameObject is: its `tags` are an OR of these bits.
struct ObjectTag {
    enum : int {
        Menu = 0x1,
        Level = 0x2,
        Player = 0x4,
        Bullet = 0x10,
        Spawner = 0x20,
        Blocker = 0x40,
        Background = 0x100,
        Foreground = 0x200,
    };
};
