/*
 * Sends key events to an X server over a connection of its own and looks up or changes which code
 * gives which symbol. The connection is null when the display can't be opened, so check Open
 * before calling anything else.
 */
#include "support/FakeKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

FakeKeys::FakeKeys(const std::string& display) : connection(XOpenDisplay(display.c_str())) {}

FakeKeys::~FakeKeys() {
    if (connection) {
        XCloseDisplay(connection);
    }
}

int FakeKeys::LowestCode() const {
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(connection, &lowest, &highest);
    return lowest;
}

int FakeKeys::HighestCode() const {
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(connection, &lowest, &highest);
    return highest;
}

void FakeKeys::Set(int code, bool down) const {
    XTestFakeKeyEvent(connection, static_cast<unsigned int>(code), down ? True : False, CurrentTime);
    // Waits until the server has handled the event; without it the request could still sit in the
    // local buffer.
    XSync(connection, False);
}

bool FakeKeys::HasSymbol(const std::string& name) const {
    return CodeOf(name) != 0;
}

int FakeKeys::CodeOf(const std::string& name) const {
    return XKeysymToKeycode(connection, XStringToKeysym(name.c_str()));
}

int FakeKeys::MapSpareCode(const std::string& name) const {
    KeySym symbol = XStringToKeysym(name.c_str());
    for (int code = LowestCode(); code <= HighestCode(); ++code) {
        int symbolsPerCode = 0;
        KeySym* symbols = XGetKeyboardMapping(connection, static_cast<KeyCode>(code), 1, &symbolsPerCode);
        // Only the first symbol is looked at.
        const bool spare = symbols && symbols[0] == NoSymbol;
        XFree(symbols);
        if (spare) {
            // From now on the code is no longer spare, so a later call picks another.
            XChangeKeyboardMapping(connection, code, 1, &symbol, 1);
            XSync(connection, False);
            return code;
        }
    }
    return 0;
}
