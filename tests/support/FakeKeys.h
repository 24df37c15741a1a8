#pragma once

#include <string>

struct _XDisplay;

// Presses and lets go of raw X key codes on one display through the XTest
// extension; a call returns once the server has done it.
class FakeKeys {
public:
    explicit FakeKeys(const std::string& display);
    ~FakeKeys();
    FakeKeys(const FakeKeys&) = delete;
    FakeKeys& operator=(const FakeKeys&) = delete;

    bool Open() const { return connection != nullptr; }
    // The range of key codes the server's keyboard has.
    int LowestCode() const;
    int HighestCode() const;
    void Set(int code, bool down) const;
    // Whether some key code of the server gives the X symbol named (e.g. "F13").
    bool HasSymbol(const std::string& name) const;
    // The key code giving that symbol, 0 for none.
    int CodeOf(const std::string& name) const;
    // Gives a key code without symbols the named symbol, changing the server's
    // keyboard layout; the code, or 0 when no code is spare.
    int MapSpareCode(const std::string& name) const;

private:
    _XDisplay* connection;
};
