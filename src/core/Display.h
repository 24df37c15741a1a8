#pragma once

// Whether the window system can be reached. SFML ends the process when it
// cannot open its display, so the game asks first, before any window exists.
bool CanOpenDisplay();
