#pragma once

#include <optional>

// Whether the game can make any sound at all. SFML opens its audio device
// when the first sound or track is made, and when no device opens it prints
// an OpenAL error for every later call on every frame. Asking OpenAL once,
// before anything of SFML's audio is made, lets the game stay silent instead:
// with no device, nothing that plays is made.
class SoundDevice {
public:
    using Probe = bool (*)();

    // Probes on the first call and keeps the answer; when no device opens,
    // logs one warning.
    static bool Usable();
    // Takes `opened`, a probe made elsewhere (on another thread, through
    // `probe`), as the answer unless one is kept already, and logs as Usable
    // does; the answer kept.
    static bool Settle(bool opened);

    // Asks again at the next call; for tests.
    static void Forget();

    // How the device is probed: opening OpenAL's default device; tests put
    // their own here, before the first call.
    static Probe probe;

private:
    static std::optional<bool> usable;
};
