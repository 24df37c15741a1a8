#pragma once

#include <future>
#include <string>

#include "assets/AudioFiles.h"

// The sound device probed and, when one opens, the music and sounds of an
// assets folder opened, on a thread of their own from the moment this is
// made: opening the audio device and the files takes tens of milliseconds
// that start-up spends on the graphics driver meanwhile. Nothing is logged
// there; the taker settles the probe with SoundDevice, which logs.
class BackgroundAudio {
public:
    explicit BackgroundAudio(const std::string& folder);
    BackgroundAudio(const BackgroundAudio&) = delete;
    BackgroundAudio& operator=(const BackgroundAudio&) = delete;
    // Waits for an opening not yet taken.
    ~BackgroundAudio();

    // Waits for the thread; whether the probe opened a device, and the files
    // opened (none when it did not) into `files`.
    bool Take(AudioFiles& files);

private:
    void Open(const std::string& folder);

    bool opened = false;
    AudioFiles audio;
    std::future<void> done;
};
