#include "audio/AudioComponent.h"

#include <gtest/gtest.h>

#include <SFML/Audio/Music.hpp>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"

namespace {

const float kFrame = 1.f / 60.f;
const unsigned int kSeed = 12345;

// A track that only records what the component asks of it and reports the
// status the test gives it; it streams nothing.
class FakeTrack : public sf::Music {
public:
    void play() override {
        ++plays;
        volumeAtPlay = getVolume();
        status = Playing;
    }
    void pause() override { status = Paused; }
    void stop() override {
        ++stops;
        status = Stopped;
    }
    Status getStatus() const override { return status; }

    Status status = Stopped;
    int plays = 0;
    int stops = 0;
    float volumeAtPlay = -1.f;
};

class AudioComponentTest : public ::testing::Test {
protected:
    explicit AudioComponentTest(std::size_t trackCount = 5) {
        for (std::size_t i = 0; i < trackCount; ++i) {
            tracks.push_back(std::make_shared<FakeTrack>());
            audio->AddTrack(tracks.back());
        }
    }

    // The index the component draws next, given the generator's state now.
    unsigned int NextDraw() const {
        const unsigned int seed = static_cast<unsigned int>(std::rand());
        std::srand(seed);
        const unsigned int drawn = static_cast<unsigned int>(std::rand()) % tracks.size();
        std::srand(seed);
        return drawn;
    }

    int TotalPlays() const {
        int plays = 0;
        for (const auto& track : tracks) plays += track->plays;
        return plays;
    }

    std::shared_ptr<GameObject> jukebox = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
    std::shared_ptr<AudioComponent> audio = std::make_shared<AudioComponent>(jukebox);
    std::vector<std::shared_ptr<FakeTrack>> tracks;
};

}  // namespace

TEST(AudioComponent, StartsFullVolumePlayingWithAnEmptyPlaylistThatDoesNothing) {
    AudioComponent audio(std::make_shared<GameObject>("Jukebox", ObjectTag::Menu));
    EXPECT_EQ(audio.volume, 100.f);
    EXPECT_EQ(audio.currentTrack, 0u);
    EXPECT_TRUE(audio.playing);
    EXPECT_TRUE(audio.Init());
    audio.Update(kFrame);
    EXPECT_EQ(audio.currentTrack, 0u);
}

TEST(AudioComponent, VolumeIsClampedToZeroToHundred) {
    const struct {
        float given;
        float stored;
    } cases[] = {{-5.f, 0.f}, {150.f, 100.f}, {1.f, 1.f}, {0.f, 0.f}, {100.f, 100.f}, {42.5f, 42.5f}};
    AudioComponent audio(std::make_shared<GameObject>("Jukebox", ObjectTag::Menu));
    for (const auto& entry : cases) {
        audio.SetVolume(entry.given);
        EXPECT_EQ(audio.volume, entry.stored) << "given " << entry.given;
    }
}

TEST_F(AudioComponentTest, AStoppedTrackMakesWayForTheDrawnTrackAtTheComponentsVolume) {
    audio->SetVolume(40.f);
    std::srand(kSeed);
    const unsigned int drawn = NextDraw();

    audio->Update(kFrame);

    EXPECT_EQ(audio->currentTrack, drawn);
    EXPECT_EQ(tracks[drawn]->plays, 1);
    EXPECT_EQ(TotalPlays(), 1);
    EXPECT_FLOAT_EQ(tracks[drawn]->volumeAtPlay, 40.f);
}

TEST_F(AudioComponentTest, APlayingOrPausedTrackIsLeftAlone) {
    for (const auto status : {sf::SoundSource::Playing, sf::SoundSource::Paused}) {
        SCOPED_TRACE(status == sf::SoundSource::Playing ? "playing" : "paused");
        audio->currentTrack = 2;
        tracks[2]->status = status;
        for (int frame = 0; frame < 50; ++frame) {
            audio->Update(kFrame);
        }
        EXPECT_EQ(audio->currentTrack, 2u);
        EXPECT_EQ(TotalPlays(), 0);
        EXPECT_EQ(tracks[2]->status, status);
        for (const auto& track : tracks) {
            EXPECT_EQ(track->stops, 0);
        }
    }
}

TEST_F(AudioComponentTest, EachTimeTheWatchedTrackEndsANewlyDrawnOneStartsSoEveryTrackGetsItsTurn) {
    std::srand(kSeed);
    std::set<unsigned int> started;
    for (int end = 0; end < 40; ++end) {
        const unsigned int drawn = NextDraw();
        audio->Update(kFrame);
        ASSERT_EQ(audio->currentTrack, drawn);
        ASSERT_EQ(tracks[drawn]->status, sf::SoundSource::Playing) << "end " << end;
        audio->Update(kFrame);
        ASSERT_EQ(TotalPlays(), end + 1) << "a playing track is not started again";
        started.insert(drawn);
        tracks[drawn]->status = sf::SoundSource::Stopped;
    }
    EXPECT_EQ(started.size(), tracks.size());
}

TEST_F(AudioComponentTest, WithPlayingOffNoTrackEverStartsAndEachUpdateStopsTheDrawnOne) {
    audio->playing = false;
    std::srand(kSeed);
    for (int frame = 0; frame < 30; ++frame) {
        const unsigned int drawn = NextDraw();
        const int stopsBefore = tracks[drawn]->stops;
        audio->Update(kFrame);
        EXPECT_EQ(audio->currentTrack, drawn);
        EXPECT_EQ(tracks[drawn]->stops, stopsBefore + 1);
    }
    EXPECT_EQ(TotalPlays(), 0);
}

namespace {

TEST_F(AudioComponentTest, ANewVolumeReachesTheTrackPlayingNowAndNoOther) {
    audio->currentTrack = 2;
    tracks[2]->status = sf::SoundSource::Playing;

    audio->SetVolume(30.f);

    EXPECT_FLOAT_EQ(tracks[2]->getVolume(), 30.f);
    EXPECT_FLOAT_EQ(tracks[1]->getVolume(), 100.f) << "others get it when they start";
    EXPECT_EQ(TotalPlays(), 0);
}

}  // namespace
