#pragma once

#include <SFML/Audio/Music.hpp>
#include <memory>
#include <vector>

#include "objects/Component.h"

// Background music: watches one track of its playlist and, once that track
// has stopped, draws the next one at random and starts it. The tracks are
// shared with the AssetManager, which opened them; the component only plays
// and stops them.
class AudioComponent : public Component {
public:
    static constexpr float kMinVolume = 0.f;
    static constexpr float kMaxVolume = 100.f;

    explicit AudioComponent(std::shared_ptr<GameObject> owner);

    void AddTrack(std::shared_ptr<sf::Music> track);
    // Clamped to 0..100; applies to the track playing now and every later one.
    void SetVolume(float newVolume);
    void Update(float deltaTime) override;

    float volume = kMaxVolume;
    unsigned int currentTrack = 0;
    std::vector<std::shared_ptr<sf::Music>> playlist;
    bool playing = true;

private:
    void Start(sf::Music& track);
};
