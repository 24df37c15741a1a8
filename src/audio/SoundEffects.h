#pragma once

#include <SFML/Audio/Sound.hpp>
#include <functional>
#include <string>
#include <vector>

// Plays the short sounds of play (a hit, a shot) from the AssetManager's sound
// registry, a few at once. Its voices only refer to the registry's buffers,
// which live for the whole run.
class SoundEffects {
public:
    using Starter = std::function<void(sf::Sound&)>;

    static SoundEffects* Instance();

    // Starts the sound registered under `name` on the next voice, at the
    // volume setting's level; a name without a sound plays nothing.
    void Play(const std::string& name);

    // Starts a voice; tests replace it to see what is started.
    Starter start = [](sf::Sound& sound) { sound.play(); };

private:
    SoundEffects() = default;

    // Enough for a volley and a hit in the same moment; the oldest gives way.
    static constexpr std::size_t kVoiceCount = 8;
    // Made at the first sound played, as each voice needs the sound device:
    // without one, no sound is loaded and no voice made.
    std::vector<sf::Sound> voices;
    std::size_t nextVoice = 0;
};
