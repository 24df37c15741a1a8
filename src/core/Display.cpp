/*
 * Tests the default X display by opening and closing a connection.
 */
#include "core/Display.h"

#include <X11/Xlib.h>

bool CanOpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}
