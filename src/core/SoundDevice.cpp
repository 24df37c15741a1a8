/*
 * Finds out once whether OpenAL can open a default device with a context, and keeps that first
 * answer for every later question until Forget clears it.
 */
#include "core/SoundDevice.h"

#include <alc.h>

#include "core/Debug.h"

namespace {

// As SFML will: the default device with a context on it, closed again at once.
bool OpenDefaultDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    const bool opened = context != nullptr;
    if (opened) {
        // The context goes before the device it belongs to; the device is closed even when no
        // context could be made.
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return opened;
}

}  // namespace

SoundDevice::Probe SoundDevice::probe = OpenDefaultDevice;
std::optional<bool> SoundDevice::usable;

void SoundDevice::Forget() {
    usable.reset();
}

bool SoundDevice::Usable() {
    // The probe runs only while no answer is kept.
    return usable ? *usable : Settle(probe());
}

bool SoundDevice::Settle(bool opened) {
    if (!usable) {
        usable = opened;
        if (!opened) {
            Debug::Log<SoundDevice>("No sound device can be opened; the game goes on without sound",
                                    LogLevel::Warning);
        }
    }
    return *usable;
}
