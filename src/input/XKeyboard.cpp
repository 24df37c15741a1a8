#include "input/XKeyboard.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <bitset>
#include <memory>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

// The X symbol of every key, in key-code order.
std::vector<KeySym> KeySymsInKeyOrder() {
    std::vector<KeySym> symbols;
    for (KeySym letter = XK_a; letter <= XK_z; ++letter) {
        symbols.push_back(letter);
    }
    for (KeySym digit = XK_0; digit <= XK_9; ++digit) {
        symbols.push_back(digit);
    }
    for (const KeySym symbol :
         {XK_Escape, XK_Control_L, XK_Shift_L, XK_Alt_L, XK_Super_L, XK_Control_R, XK_Shift_R, XK_Alt_R,
          XK_Super_R, XK_Menu, XK_bracketleft, XK_bracketright, XK_semicolon, XK_comma, XK_period,
          XK_apostrophe, XK_slash, XK_backslash, XK_grave, XK_equal, XK_minus, XK_space, XK_Return,
          XK_BackSpace, XK_Tab, XK_Prior, XK_Next, XK_End, XK_Home, XK_Insert, XK_Delete, XK_KP_Add,
          XK_KP_Subtract, XK_KP_Multiply, XK_KP_Divide, XK_Left, XK_Right, XK_Up, XK_Down}) {
        symbols.push_back(symbol);
    }
    for (KeySym digit = XK_KP_0; digit <= XK_KP_9; ++digit) {
        symbols.push_back(digit);
    }
    for (KeySym function = XK_F1; function <= XK_F15; ++function) {
        symbols.push_back(function);
    }
    symbols.push_back(XK_Pause);
    return symbols;
}

// X key codes run from 8 to 255.
const unsigned int kFirstCode = 8;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// One connection for the whole run, with each key's code on this server
// looked up once; afterwards a read is a single query.
class Connection {
public:
    Connection() : display(XOpenDisplay(nullptr)) {
        if (display) {
            LookUpCodes();
        }
    }

    KeyboardState Read() {
        KeyboardState state;
        if (!display) {
            return state;
        }
        FollowMappingChanges();
        char keys[32] = {};
        XQueryKeymap(display.get(), keys);
        const auto isDown = [&keys](unsigned int code) { return (keys[code / 8] & (1 << (code % 8))) != 0; };
        for (std::size_t key = 0; key < codes.size(); ++key) {
            const unsigned int code = codes[key];
            // Code 0: the key is not on this server's keyboard.
            if (code != 0) {
                state.SetDown(static_cast<Key>(key), isDown(code));
            }
        }
        for (unsigned int code = kFirstCode; code < named.size(); ++code) {
            if (!named.test(code) && isDown(code)) {
                state.SetDown(sf::Keyboard::Unknown, true);
            }
        }
        return state;
    }

private:
    void LookUpCodes() {
        const std::vector<KeySym> symbols = KeySymsInKeyOrder();
        named.reset();
        for (std::size_t key = 0; key < symbols.size() && key < codes.size(); ++key) {
            codes[key] = XKeysymToKeycode(display.get(), symbols[key]);
            named.set(codes[key]);
        }
    }

    // The server tells every client when the keyboard's layout changes, asked
    // or not; each such notice is taken off the queue, so it does not grow for
    // the whole run, and the key codes are looked up again.
    void FollowMappingChanges() {
        bool changed = false;
        while (XPending(display.get()) > 0) {
            XEvent event;
            XNextEvent(display.get(), &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                changed = true;
            }
        }
        if (changed) {
            LookUpCodes();
        }
    }

    std::unique_ptr<Display, DisplayCloser> display;
    std::array<KeyCode, sf::Keyboard::KeyCount> codes{};
    // Which of the server's 256 key codes carry a key the game names.
    std::bitset<256> named;
};

}  // namespace

KeyboardState XKeyboard::Read() {
    static Connection connection;
    return connection.Read();
}
