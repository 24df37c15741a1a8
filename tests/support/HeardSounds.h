#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundEffects.h"

// Registers a short stand-in under each of the game's sound names ("Hit",
// "Shot", "Deflect") and, for as long as it exists, records every sound the game starts
// instead of playing it.
class HeardSounds {
public:
    HeardSounds();
    ~HeardSounds();
    HeardSounds(const HeardSounds&) = delete;
    HeardSounds& operator=(const HeardSounds&) = delete;

    // The names of the sounds started so far, in order.
    std::vector<std::string> Started() const;

private:
    std::shared_ptr<std::vector<const sf::SoundBuffer*>> started =
        std::make_shared<std::vector<const sf::SoundBuffer*>>();
    SoundEffects::Starter previousStarter;
};
