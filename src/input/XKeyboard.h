#pragma once

#include <array>

#include "input/KeyboardState.h"

// The real keyboard, read from the X server in one query for every key at
// once (asking key by key costs one round trip to the server per key). It
// sees the same state as sf::Keyboard::isKeyPressed: the keyboard of the
// display named by DISPLAY, whatever window has the focus. Without a display
// every key reads as up.
class XKeyboard {
public:
    static KeyboardState Read();
};
