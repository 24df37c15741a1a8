// The game's sound as a player hears it, played by the real binary on a
// private X server: the jukebox going from track to track with a track file
// missing, and a machine with no sound device at all, checked through the
// game's log and its standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameFiles.h"
#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"

namespace {

const char* const kPlayingTrack = "[INFO][AudioComponent]Playing track ";
const char* const kShutdown = "[INFO][Game]Shutdown";
// Short stand-ins for the five tracks, so that many ends pass in a test's time.
const float kTrackSeconds = 0.5f;
const int kTrackFiles = 5;
// The playlist holds the tracks from 4 down to 0, so zarq02.wav is its track 2.
const char* const kMissingFile = "assets/Audio/zarq02.wav";
const char* const kMissingTrackWarning =
    "[WARNING][AudioComponent]Can't play track 2 of the playlist; the music goes on without it";
const long kStarts = 20;
const char* const kNoDeviceWarning =
    "[WARNING][SoundDevice]No sound device can be opened; the game goes on without sound";
// Frames of play, with volleys fired, over which nothing may be repeated.
const long kFramesOfPlay = 240;
// Standard error may hold a few lines of the display's and the graphics driver's own.
const std::size_t kFewLines = 4096;

std::string Settings() {
    return ShippedSettingsWith({{"fullscreen", "TRUE"}, {"width", "1920"}, {"height", "1080"}});
}

std::vector<std::string> TrackStarts(const PlayedGame& played) {
    std::vector<std::string> starts;
    for (const auto& line : played.LogLines()) {
        const auto at = line.find(kPlayingTrack);
        if (at != std::string::npos) starts.push_back(line);
    }
    return starts;
}

// The line's [HH:MM:SS] stamp as seconds of the day.
int StampSeconds(const std::string& line) {
    return std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(4, 2)) * 60 + std::stoi(line.substr(7, 2));
}

std::string TrackOf(const std::string& start) {
    return start.substr(start.find(kPlayingTrack));
}

// The start of a text that may be huge, for a failure message.
std::string Head(const std::string& text) {
    const std::size_t kShown = 2000;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

bool PlayerHitOrOut(const PlayedGame& played) {
    for (const auto& line : played.LogLines()) {
        if (line.find("[RigidBodyComponent]Collision between") != std::string::npos &&
            line.find("Bullet") != std::string::npos) {
            return true;
        }
    }
    return false;
}

long Occurrences(const std::string& text, const std::string& part) {
    long count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

TEST(PlayedSound, TheMusicGoesOnTrackAfterTrackEachPlayedInFullSkippingAMissingFileWithOneWarning) {
    PlayedGame played(Settings(), [](const TempGameTree& tree) {
        for (int track = 0; track < kTrackFiles; ++track) {
            WriteTrack(tree, "assets/Audio/zarq0" + std::to_string(track) + ".wav", kTrackSeconds);
        }
        std::filesystem::remove(tree.root() / kMissingFile);
    });
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(WaitUntil([&] { return long(TrackStarts(played).size()) >= kStarts; }, PlayedGame::kTimeout))
        << "the music stopped:\n" << played.Log();

    const auto starts = TrackStarts(played);
    for (std::size_t start = 1; start < starts.size(); ++start) {
        EXPECT_NE(TrackOf(starts[start]), TrackOf(starts[start - 1])) << "the same track twice in a row";
    }
    // Each start plays its whole half second; a track started from where it
    // ended would end at once and the starts would crowd into a second or two.
    const int seconds = (StampSeconds(starts[kStarts - 1]) - StampSeconds(starts[0]) + 86400) % 86400;
    EXPECT_GE(seconds, int((kStarts - 1) * kTrackSeconds) - 2) << played.Log();
    EXPECT_EQ(played.LogCount(kMissingTrackWarning), 1);
    EXPECT_LE(Occurrences(played.Errors(), "Failed to play audio stream"), 1) << played.Errors();

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
    EXPECT_TRUE(played.LogShows(kShutdown));
}

TEST(PlayedSound, WithNoSoundDeviceTheGameWarnsOnceAndPlaysSilentlyRepeatingNothing) {
    PlayedGame played(Settings(), {}, "none");
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(played.LogShows(kNoDeviceWarning)) << played.Log();
    ASSERT_TRUE(played.TapSpace());
    const std::size_t errorsAtStart = played.Errors().size();

    // Player 1 walks right while the turrets fire, until a stretch of frames
    // has passed or a bullet ends the walk.
    const long playStart = played.Frames();
    EXPECT_TRUE(played.HoldUntil(
        "d", [&] { return played.Frames() - playStart >= kFramesOfPlay || PlayerHitOrOut(played); }));

    const std::string errors = played.Errors();
    EXPECT_EQ(errors.size(), errorsAtStart) << "standard error grew during play:\n" << Head(errors);
    EXPECT_LE(errors.size(), kFewLines) << Head(errors);
    EXPECT_EQ(Occurrences(errors, "OpenAL"), 0) << Head(errors);
    EXPECT_EQ(played.LogCount(kNoDeviceWarning), 1);
    for (const auto& line : played.LogLines()) {
        EXPECT_EQ(line.find("[AudioComponent]"), std::string::npos) << line;
    }

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
    EXPECT_TRUE(played.LogShows(kShutdown));
}
