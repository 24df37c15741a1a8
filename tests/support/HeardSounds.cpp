#include "support/HeardSounds.h"

#include <stdexcept>

#include "assets/AssetManager.h"

namespace {
const char* const kSoundNames[] = {"Hit", "Shot", "Deflect"};
const unsigned int kSampleRate = 22050;
const std::size_t kSamples = 220;
}  // namespace

HeardSounds::HeardSounds() {
    auto& sounds = AssetManager::Instance()->sounds;
    const std::vector<sf::Int16> samples(kSamples, 1000);
    for (const char* name : kSoundNames) {
        auto buffer = std::make_shared<sf::SoundBuffer>();
        if (!buffer->loadFromSamples(samples.data(), samples.size(), 1, kSampleRate)) {
            throw std::runtime_error("cannot make a stand-in sound");
        }
        sounds[name] = buffer;
    }
    SoundEffects* effects = SoundEffects::Instance();
    previousStarter = effects->start;
    // Captures the shared list rather than this object, so a copy of the starter that outlives the
    // recorder still has a list to write to.
    effects->start = [started = started](sf::Sound& sound) { started->push_back(sound.getBuffer()); };
}

HeardSounds::~HeardSounds() {
    SoundEffects::Instance()->start = previousStarter;
}

std::vector<std::string> HeardSounds::Started() const {
    std::vector<std::string> names;
    const auto& sounds = AssetManager::Instance()->sounds;
    for (const sf::SoundBuffer* buffer : *started) {
        std::string name = "(unknown)";
        for (const char* candidate : kSoundNames) {
            if (sounds.at(candidate).get() == buffer) {
                name = candidate;
            }
        }
        names.push_back(name);
    }
    return names;
}
