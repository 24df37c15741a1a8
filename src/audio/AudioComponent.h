#pragma once

#include <SFML/Audio/Music.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "objects/Component.h"

// Background music for as long as the game runs: once the track it watches
// has ended, it starts another of its playlist, never the one that just
// played (unless it is the only one that can play). A track that will not
// start is skipped from then on, with one warning. The tracks are shared with
// the AssetManager, which opened them; the component only plays and stops them.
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
    void StartAnotherTrack();
    // The playable tracks the next one is drawn from: all but the one that
    // just played, or that one alone when no other can play.
    std::vector<unsigned int> Candidates() const;
    // Starts the track; false, with a warning, when it will not play.
    bool Start(unsigned int index);

    // Which tracks failed to start; each is tried once.
    std::vector<bool> unplayable;
    std::optional<unsigned int> lastPlayed;
};
