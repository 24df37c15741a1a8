#include "audio/AudioComponent.h"

#include <gtest/gtest.h>

#include <SFML/Audio/Music.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "support/CapturedLog.h"

namespace {

const float kFrame = 1.f / 60.f;
const unsigned int kSeed = 12345;

// A track that only records what the component asks of it and reports the
// status the test gives it; it streams nothing.
class FakeTrack : public sf::Music {
public:
    void play() override {
        ++plays;
        // Taking the volume at this moment shows that it was set before the track started, not
        // after.
        volumeAtPlay = getVolume();
        status = Playing;
    }
    void pause() override { status = Paused; }
    void stop() override {
        ++stops;
        status = Stopped;
    }
    // The component learns only from here whether a track has ended, so a test steers it by
    // writing `status`.
    Status getStatus() const override { return status; }

    Status status = Stopped;
    int plays = 0;
    int stops = 0;
    // No real volume is negative, so -1 means the track was never played.
    float volumeAtPlay = -1.f;
};

class AudioComponentTest : public ::testing::Test {
protected:
    // The test and the component share each track, and a track's index here is its index in the
    // playlist. NextDraw and the checks on currentTrack rely on that.
    explicit AudioComponentTest(std::size_t trackCount = 5) {
        for (std::size_t i = 0; i < trackCount; ++i) {
            tracks.push_back(std::make_shared<FakeTrack>());
            audio->AddTrack(tracks.back());
        }
    }

    // The index the component draws next, given the generator's state now.
    unsigned int NextDraw() const {
        // The generator's state can't be read, so one number is drawn and made the new seed.
        // Drawing from that seed shows what comes next, and seeding again puts the generator back
        // for the component. If the number after the seed is 17, five tracks give 17 % 5 = 2. This
        // holds as long as the component makes its choice from one rand() modulo the track count.
        // Though const, the method changes the global generator.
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

    // Members are initialised in the order they are declared, so the object has to stand before
    // the component built on it.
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
    // With no tracks there is nothing to draw from, and a remainder by a count of 0 would be
    // undefined, so Update must leave before that.
    audio.Update(kFrame);
    EXPECT_EQ(audio.currentTrack, 0u);
}

TEST(AudioComponent, VolumeIsClampedToZeroToHundred) {
    // The case of 1 shows that the scale runs to 100 and not to 1, and 42.5 that fractions are
    // kept.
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
    // The prediction must come between seeding and Update, because Update uses up the number it
    // foretells.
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
        // Setting the index directly makes track 2 the one the component watches, without a draw.
        audio->currentTrack = 2;
        tracks[2]->status = status;
        // A single wrong draw could hit track 2 by chance and go unseen; fifty frames make that
        // very unlikely.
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

TEST_F(AudioComponentTest, WithPlayingOffNoTrackEverStartsAndEachUpdateStopsTheDrawnOne) {
    audio->playing = false;
    std::srand(kSeed);
    for (int frame = 0; frame < 30; ++frame) {
        // Each Update moves the generator on, so the next index is foretold anew in every frame.
        const unsigned int drawn = NextDraw();
        const int stopsBefore = tracks[drawn]->stops;
        audio->Update(kFrame);
        EXPECT_EQ(audio->currentTrack, drawn);
        // The count is compared with the one before this frame, because the same track may be
        // drawn several times in thirty frames.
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
    // 100 is the volume SFML gives a new sound source, so this track has not been touched.
    EXPECT_FLOAT_EQ(tracks[1]->getVolume(), 100.f) << "others get it when they start";
    EXPECT_EQ(TotalPlays(), 0);
}

}  // namespace

namespace {

// The time is part of the text compared, so the log has to stamp its lines with this fixed time.
const char* const kWarningStamp = "[09:05:03][WARNING][AudioComponent]";
const float kHour = 3600.f;

// A track on a fake clock that behaves as SFML's streamed music does: played
// after it ended on its own it stays at its end and stops again at the next
// tick, having played nothing; stop() rewinds it. A missing track (duration 0)
// never leaves the stopped state.
class ClockedTrack : public sf::Music {
public:
    explicit ClockedTrack(float seconds) : duration(seconds) {}

    // The position is left alone, as only stop() rewinds. A track of 40 s that ended and is played
    // again without a stop() has 0 s left, so its next tick ends it with playedThisStart at 0.
    // `plays` also counts attempts on a missing track, which lets tests tell a try from a start.
    void play() override {
        ++plays;
        if (duration > 0.f) {
            status = Playing;
            playedThisStart = 0.f;
        }
    }
    void stop() override {
        status = Stopped;
        position = 0.f;
    }
    Status getStatus() const override { return status; }

    void Tick(float seconds) {
        if (status != Playing) return;
        // The last step is cut to what is left, so the position never passes the duration and a
        // full play adds up to the track's length.
        const float step = std::min(seconds, duration - position);
        position += step;
        playedThisStart += step;
        if (position >= duration) status = Stopped;
    }

    const float duration;
    Status status = Stopped;
    float position = 0.f;
    float playedThisStart = 0.f;
    int plays = 0;
};

// A jukebox over clocked tracks, played frame by frame, that records which
// track each start chose and checks after every frame that one track plays.
class ClockedJukebox {
public:
    explicit ClockedJukebox(const std::vector<float>& durations) {
        for (const float seconds : durations) {
            tracks.push_back(std::make_shared<ClockedTrack>(seconds));
            audio->AddTrack(tracks.back());
        }
    }

    // Plays the given time; false, with `fault` set, at the first frame after
    // which no track, or more than one, is playing.
    bool PlayFor(float seconds) {
        // Rounding matters because the division by a float frame length can land just beside the
        // whole number; an hour is 216000 frames.
        const long frames = std::lround(seconds / kFrame);
        for (long frame = 0; frame < frames; ++frame) {
            // The tracks tick before Update, so one that ends in this frame must be replaced in
            // the same frame, or the count below finds none playing. The play counts and the last
            // track's played time are read before Update too, since play() sets that time back to
            // 0 when the same track starts again.
            for (const auto& track : tracks) track->Tick(kFrame);
            const auto before = Plays();
            const float lastPlayed = started.empty() ? 0.f : tracks[started.back()]->playedThisStart;
            audio->Update(kFrame);
            RecordStarts(before, lastPlayed);
            if (PlayingCount() != 1) {
                // `clock` moves on only when a call has run to its end, so the frames of this call
                // are added to it.
                fault = "at " + std::to_string(clock + frame * kFrame) + " s, " + std::to_string(PlayingCount()) +
                        " tracks play";
                return false;
            }
        }
        clock += seconds;
        return true;
    }

    std::vector<int> Plays() const {
        std::vector<int> plays;
        for (const auto& track : tracks) plays.push_back(track->plays);
        return plays;
    }

    int PlayingCount() const {
        int playing = 0;
        for (const auto& track : tracks) playing += track->status == sf::SoundSource::Playing;
        return playing;
    }

    std::shared_ptr<GameObject> owner = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
    std::shared_ptr<AudioComponent> audio = std::make_shared<AudioComponent>(owner);
    std::vector<std::shared_ptr<ClockedTrack>> tracks;
    // The track of every start that got going, in order.
    std::vector<std::size_t> started;
    // Seconds each track before a start had played of its last start.
    std::vector<float> playedBeforeNext;
    std::string fault;

private:
    void RecordStarts(const std::vector<int>& before, float lastPlayed) {
        for (std::size_t index = 0; index < tracks.size(); ++index) {
            // A start needs both a new play() and the playing status. If one Update tries a
            // missing track and then starts another, only the second is recorded.
            if (tracks[index]->plays == before[index] || tracks[index]->status != sf::SoundSource::Playing) continue;
            if (!started.empty()) playedBeforeNext.push_back(lastPlayed);
            started.push_back(index);
        }
    }

    float clock = 0.f;
};

}  // namespace

TEST(AudioComponentJukebox, PlaysForHoursEachTrackInFullNeverTheSameTwiceInARowSkippingAMissingOneWithOneWarning) {
    // Tracks of the shipped playlist's lengths, give or take; 0 is a missing file.
    const std::vector<float> shipped = {51.f, 48.5f, 55.f, 47.f, 51.5f};
    const struct {
        const char* what;
        int missing;
        unsigned int seed;
    } cases[] = {{"all five there", -1, 1}, {"first missing", 0, 2}, {"middle missing", 2, 3}, {"last missing", 4, 4},
                 {"middle missing, another draw", 2, 99}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        CapturedLog log;
        std::vector<float> durations = shipped;
        if (entry.missing >= 0) durations[entry.missing] = 0.f;
        ClockedJukebox jukebox(durations);
        std::srand(entry.seed);

        ASSERT_TRUE(jukebox.PlayFor(3 * kHour)) << jukebox.fault;

        for (std::size_t start = 1; start < jukebox.started.size(); ++start) {
            ASSERT_NE(jukebox.started[start], jukebox.started[start - 1]) << "start " << start;
        }
        // The last start has no entry here, so a track still playing when the time runs out is not
        // taken for one cut short.
        for (std::size_t start = 0; start < jukebox.playedBeforeNext.size(); ++start) {
            const float full = durations[jukebox.started[start]];
            ASSERT_NEAR(jukebox.playedBeforeNext[start], full, kFrame) << "start " << start << " was cut short";
        }
        const std::size_t playable = entry.missing >= 0 ? 4 : 5;
        // 10800 s / 51 s gives 211 starts. The real average length changes with the missing track,
        // hence the tenth, about 21 starts, either way.
        const std::size_t expectedStarts = static_cast<std::size_t>(3 * kHour / 51.f);
        EXPECT_NEAR(double(jukebox.started.size()), double(expectedStarts), expectedStarts * 0.1);
        for (std::size_t index = 0; index < durations.size(); ++index) {
            const auto turns = std::count(jukebox.started.begin(), jukebox.started.end(), index);
            if (int(index) == entry.missing) {
                EXPECT_EQ(jukebox.tracks[index]->plays, 1) << "a missing track is tried once";
                EXPECT_EQ(turns, 0);
            } else {
                // Half of an even share is enough, as the draw is random: with five tracks 211 / 5
                // / 2 is 21 in whole numbers, with four it is 26.
                EXPECT_GT(turns, long(expectedStarts / playable / 2)) << "track " << index << " gets its share";
            }
        }
        long warnings = 0;
        // rfind from position 0 matches only at the start of a line. This counts all of the
        // component's warnings, so together with the exact text below it rules out any other.
        for (const auto& line : log.Lines()) warnings += line.rfind(kWarningStamp, 0) == 0;
        EXPECT_EQ(warnings, entry.missing >= 0 ? 1 : 0);
        if (entry.missing >= 0) {
            EXPECT_EQ(log.Count(kWarningStamp + std::string("Can't play track ") + std::to_string(entry.missing) +
                                " of the playlist; the music goes on without it"),
                      1);
        }
        EXPECT_EQ(log.Count("[09:05:03][INFO][AudioComponent]Playing track " +
                            std::to_string(jukebox.started.front()) + " of the playlist"),
                  std::count(jukebox.started.begin(), jukebox.started.end(), jukebox.started.front()))
            << "one line per start";
    }
}

TEST(AudioComponentJukebox, AfterAMissingTrackIsDrawnTheOneThatJustEndedStillWaitsItsTurn) {
    // Two tracks and a missing one between them: whenever the missing one is
    // drawn after a track ends, the other must come next.
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CapturedLog log;
        ClockedJukebox jukebox({20.f, 0.f, 30.f});
        std::srand(seed);
        ASSERT_TRUE(jukebox.PlayFor(kHour / 4)) << jukebox.fault;
        // Only tracks 0 and 2 can start, so they must alternate. After track 0 ends and track 1
        // fails, the next draw still has to leave out 0, not just the track that failed.
        for (std::size_t start = 1; start < jukebox.started.size(); ++start) {
            ASSERT_NE(jukebox.started[start], jukebox.started[start - 1]) << "start " << start;
        }
        EXPECT_EQ(jukebox.tracks[1]->plays, 1);
    }
}

TEST(AudioComponentJukebox, TheOnlyTrackThatCanPlayIsPlayedAgainInFull) {
    for (const auto& durations : {std::vector<float>{40.f}, std::vector<float>{0.f, 40.f, 0.f}}) {
        SCOPED_TRACE(std::to_string(durations.size()) + " tracks");
        CapturedLog log;
        ClockedJukebox jukebox(durations);
        std::srand(kSeed);
        ASSERT_TRUE(jukebox.PlayFor(kHour)) << jukebox.fault;
        // 3600 s / 40 s makes 90 starts, the first in the very first frame. With one playable
        // track the rule against repeats has to give way.
        EXPECT_EQ(jukebox.started.size(), 90u);
        for (const float played : jukebox.playedBeforeNext) {
            // A repeat reaches 40 s only if the track was rewound by stop() first; without that it
            // would have played 0 s.
            ASSERT_NEAR(played, 40.f, kFrame);
        }
    }
}

TEST(AudioComponentJukebox, WithNoTrackThatCanPlayItTriesEachOnceWarnsOnceForEachAndThenKeepsQuiet) {
    CapturedLog log;
    ClockedJukebox jukebox({0.f, 0.f, 0.f});
    std::srand(kSeed);
    // One frame is enough to fail, because no track can play. The hour below calls Update
    // directly, since PlayFor would return at its first frame each time.
    EXPECT_FALSE(jukebox.PlayFor(kFrame));
    for (long frame = 0; frame < std::lround(kHour / kFrame); ++frame) {
        jukebox.audio->Update(kFrame);
    }
    EXPECT_EQ(jukebox.Plays(), (std::vector<int>{1, 1, 1}));
    // This counts lines of every level, so a repeated warning or a message about a start would
    // show as well.
    EXPECT_EQ(log.Lines().size(), 1u + 3u) << "the log's opening line and one warning per track";
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(log.Count(kWarningStamp + std::string("Can't play track ") + std::to_string(index) +
                            " of the playlist; the music goes on without it"),
                  1);
    }
}
