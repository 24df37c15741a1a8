#pragma once

#include "support/XSession.h"

// A private X server that this process uses as its display until it exits.
// SFML keeps its connection to the display open until the process exits, and
// Xlib ends a process whose server went away with status 1, so a server that
// a test opens windows or textures on must outlive everything SFML holds:
// it is created on first call, before SFML connects, and so stopped after
// SFML's own clean-up at exit.
const XSession& UsePrivateDisplay();
