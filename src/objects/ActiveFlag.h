#pragma once

// Whether an object takes part in play, read and set like a bool. Switching
// it on also tells the update list, the physics pass and the drawing, which walk only the
// objects switched on since they last found them off: the thousands of idle
// bullets in the pool then cost the frame nothing. Switching it off tells the
// physics pass too, which keeps the bullets in flight apart and does not read
// their owners to learn which are still in play.
class ActiveFlag {
public:
    static constexpr int kUnlisted = -1;

    ActiveFlag() = default;
    // A copy is of another object, which is in no list yet.
    ActiveFlag(const ActiveFlag& other) : on(other.on) {}
    ActiveFlag& operator=(const ActiveFlag& other) { return *this = static_cast<bool>(other); }

    ActiveFlag& operator=(bool value) {
        if (value && !on) {
            if (listedAt != kUnlisted) {
                TellList();
            }
            if (bodyAt != kUnlisted) {
                TellPhysics(bodySwitchedOn);
            }
            if (drawnAt != kUnlisted) {
                TellDrawing();
            }
        } else if (!value && on && bodyAt != kUnlisted) {
            TellPhysics(bodySwitchedOff);
        }
        on = value;
        return *this;
    }
    operator bool() const { return on; }

    // Where the switching on and off of an object with a listed body is told: the
    // physics pass sets it as it starts, since this room must not know it.
    static void TellBodiesSwitchedOnTo(void (*told)(int bodyAt));
    static void TellBodiesSwitchedOffTo(void (*told)(int bodyAt));
    // Where the switching on of an object whose components are drawn is
    // told: the drawing's list sets it.
    static void TellDrawnSwitchedOnTo(void (*told)(int drawnAt));

    // The object's first place in the update list, or kUnlisted; the list keeps it.
    int listedAt = kUnlisted;
    // Where the physics pass last found the object's body in its list, or
    // kUnlisted; the pass keeps it.
    int bodyAt = kUnlisted;
    // The object's place among those whose components are drawn, or
    // kUnlisted; the drawing's list keeps it.
    int drawnAt = kUnlisted;

private:
    void TellList() const;
    void TellPhysics(void (*told)(int bodyAt)) const;
    void TellDrawing() const;

    static void (*bodySwitchedOn)(int bodyAt);
    static void (*bodySwitchedOff)(int bodyAt);
    static void (*drawnSwitchedOn)(int drawnAt);

    bool on = false;
};
