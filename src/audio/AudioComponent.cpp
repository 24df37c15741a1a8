#include "audio/AudioComponent.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/Debug.h"
#include "core/RandomSource.h"

AudioComponent::AudioComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner)) {}

void AudioComponent::AddTrack(std::shared_ptr<sf::Music> track) {
    playlist.push_back(std::move(track));
    unplayable.push_back(false);
}

void AudioComponent::SetVolume(float newVolume) {
    volume = std::clamp(newVolume, kMinVolume, kMaxVolume);
    if (!playlist.empty()) {
        playlist[currentTrack]->setVolume(volume);
    }
}

void AudioComponent::Update(float) {
    if (playlist.empty() || playlist[currentTrack]->getStatus() != sf::SoundSource::Stopped) {
        return;
    }
    if (playing) {
        StartAnotherTrack();
        return;
    }
    currentTrack = static_cast<unsigned int>(static_cast<std::size_t>(RandomSource::Jukebox()->Next()) % playlist.size());
    playlist[currentTrack]->stop();
}

void AudioComponent::StartAnotherTrack() {
    // Each failed start takes a track out of the draw, so this ends within
    // one try per track; with none left the jukebox stays silent and idle.
    for (std::vector<unsigned int> candidates = Candidates(); !candidates.empty(); candidates = Candidates()) {
        const auto drawn = static_cast<std::size_t>(RandomSource::Jukebox()->Next()) % candidates.size();
        if (Start(candidates[drawn])) {
            return;
        }
    }
}

std::vector<unsigned int> AudioComponent::Candidates() const {
    std::vector<unsigned int> candidates;
    for (unsigned int index = 0; index < playlist.size(); ++index) {
        const bool justPlayed = index == lastPlayed;
        if (!unplayable[index] && !justPlayed) {
            candidates.push_back(index);
        }
    }
    if (candidates.empty() && lastPlayed && !unplayable[*lastPlayed]) {
        candidates.push_back(*lastPlayed);
    }
    return candidates;
}

bool AudioComponent::Start(unsigned int index) {
    currentTrack = index;
    sf::Music& track = *playlist[index];
    // A track that ended on its own is left at its end, and played from there
    // it would end at once: stopping it first rewinds it.
    track.stop();
    track.setVolume(volume);
    track.play();
    const std::string name = "track " + std::to_string(index) + " of the playlist";
    if (track.getStatus() != sf::SoundSource::Playing) {
        unplayable[index] = true;
        Debug::Log<AudioComponent>("Can't play " + name + "; the music goes on without it", LogLevel::Warning);
        return false;
    }
    lastPlayed = index;
    Debug::Log<AudioComponent>("Playing " + name, LogLevel::Info);
    return true;
}
