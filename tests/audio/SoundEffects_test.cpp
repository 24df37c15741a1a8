/*
 * Checks which voice, buffer and volume SoundEffects uses for a sound by putting a recorder in
 * place of its `start` function. Play prepares an sf::Sound and hands it to `start`, which notes
 * it in `started` for the test to read. The effects, the sounds and the volume setting live in
 * shared instances, so SetUp registers the sounds and the recorder anew for each test.
 */
#include "audio/SoundEffects.h"

#include <gtest/gtest.h>

#include <SFML/Audio/SoundBuffer.hpp>
#include <memory>
#include <set>
#include <vector>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"

namespace {

// Must equal the number of voices SoundEffects has.
const std::size_t kVoices = 8;

// A voice as it was started.
struct Started {
    const sf::Sound* voice;
    const sf::SoundBuffer* buffer;
    float volume;
};

// The sounds "Hit" and "Shot" registered as short stand-ins, and every start
// recorded instead of played.
class SoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Hit", "Shot"}) {
            auto buffer = std::make_shared<sf::SoundBuffer>();
            const std::vector<sf::Int16> samples(220, 1000);
            ASSERT_TRUE(buffer->loadFromSamples(samples.data(), samples.size(), 1, 22050));
            AssetManager::Instance()->sounds[name] = buffer;
        }
        effects->start = [this](sf::Sound& voice) {
            // Buffer and volume are noted at once, because the voice may be given another sound
            // later.
            started.push_back({&voice, voice.getBuffer(), voice.getVolume()});
        };
    }

    static const sf::SoundBuffer* Buffer(const char* name) { return AssetManager::Instance()->sounds.at(name).get(); }

    SoundEffects* effects = SoundEffects::Instance();
    std::vector<Started> started;
};

struct VolumeCase {
    unsigned int setting;
    float played;
};

TEST_F(SoundEffectsTest, ASoundPlaysAtTheVolumeSettingUpToFull) {
    const std::vector<VolumeCase> cases = {{0, 0.f}, {1, 1.f}, {40, 40.f}, {99, 99.f}, {100, 100.f}, {101, 100.f},
                                           {250, 100.f}};
    for (const auto& c : cases) {
        SettingsManager::Instance()->volume = c.setting;
        started.clear();

        effects->Play("Hit");

        ASSERT_EQ(started.size(), 1u) << c.setting;
        EXPECT_EQ(started[0].buffer, Buffer("Hit")) << c.setting;
        EXPECT_NEAR(started[0].volume, c.played, 1e-3f) << c.setting;
    }
}

TEST_F(SoundEffectsTest, ANameWithoutASoundPlaysNothing) {
    effects->Play("Jump");
    // Names are matched with their case, so "hit" does not find "Hit".
    effects->Play("hit");

    EXPECT_TRUE(started.empty());
}

TEST_F(SoundEffectsTest, EightSoundsPlayAtOnceAndANinthTakesTheOldestVoice) {
    for (std::size_t i = 0; i < kVoices; ++i) {
        // Alternating the names shows that a voice is not tied to one sound.
        effects->Play(i % 2 == 0 ? "Shot" : "Hit");
    }
    std::set<const sf::Sound*> voices;
    for (const Started& sound : started) {
        voices.insert(sound.voice);
    }
    EXPECT_EQ(voices.size(), kVoices) << "each on a voice of its own";

    effects->Play("Hit");

    ASSERT_EQ(started.size(), kVoices + 1);
    // Compared with the first start of this test, so it doesn't matter which voice was next when
    // the test began.
    EXPECT_EQ(started.back().voice, started.front().voice);
    EXPECT_EQ(started.back().buffer, Buffer("Hit")) << "the oldest voice now plays the new sound";
}

}  // namespace
