#include "assets/BackgroundAudio.h"

#include <utility>

#include "core/SoundDevice.h"

BackgroundAudio::BackgroundAudio(const std::string& folder)
    : done(std::async(std::launch::async, [this, folder] { Open(folder); })) {}

BackgroundAudio::~BackgroundAudio() {
    if (done.valid()) {
        done.wait();
    }
}

// Runs on the opening thread; nothing else touches the members until Take
// has waited for it.
void BackgroundAudio::Open(const std::string& folder) {
    opened = SoundDevice::probe();
    if (opened) {
        audio.Open(folder);
    }
}

bool BackgroundAudio::Take(AudioFiles& files) {
    if (done.valid()) {
        done.get();
    }
    files = std::move(audio);
    return opened;
}
