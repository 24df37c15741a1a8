#pragma once

// What a watched key did since the previous input update.
enum class KeyEvent : int {
    Pressed = 0,   // down now, up before
    Released = 1,  // up now, down before
    Held = 2,      // down now and before
    Idle = 3,      // up now and before
};
