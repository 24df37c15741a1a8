/*
 * Plays a named sound by handing its registered buffer to the next in a fixed ring of voices, made
 * when the first known sound is played.
 */
#include "audio/SoundEffects.h"

#include <algorithm>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"

namespace {
const unsigned int kFullVolume = 100;
}

SoundEffects* SoundEffects::Instance() {
    static SoundEffects instance;
    return &instance;
}

void SoundEffects::Play(const std::string& name) {
    const auto& sounds = AssetManager::Instance()->sounds;
    const auto buffer = sounds.find(name);
    if (buffer == sounds.end()) {
        return;
    }
    if (voices.empty()) {
        voices.resize(kVoiceCount);
    }
    sf::Sound& voice = voices[nextVoice];
    nextVoice = (nextVoice + 1) % voices.size();
    // With eight voices, the ninth sound returns to voice 0 and cuts off whatever it still plays.
    voice.stop();
    voice.setBuffer(*buffer->second);
    voice.setVolume(static_cast<float>(std::min(SettingsManager::Instance()->volume, kFullVolume)));
    start(voice);
}
