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
    XSync(connection, False);
}
