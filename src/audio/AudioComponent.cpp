#include "audio/AudioComponent.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "core/Debug.h"

AudioComponent::AudioComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner)) {}

void AudioComponent::AddTrack(std::shared_ptr<sf::Music> track) {
    playlist.push_back(std::move(track));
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
    currentTrack = static_cast<unsigned int>(static_cast<std::size_t>(std::rand()) % playlist.size());
    sf::Music& drawn = *playlist[currentTrack];
    if (playing) {
        Start(drawn);
    } else {
        drawn.stop();
    }
}

void AudioComponent::Start(sf::Music& track) {
    track.setVolume(volume);
    track.play();
    // A track that could not be opened stays stopped and is tried again every
    // frame; only a real start is worth a line.
    if (track.getStatus() == sf::SoundSource::Playing) {
        Debug::Log<AudioComponent>("Playing track " + std::to_string(currentTrack) + " of the playlist",
                                   LogLevel::Info);
    }
}
