// Duels played through the real game: player 1's deflect key draws the ring
// around player 1 in player 1's colour, and the ring goes when the window
// closes; a match shows its countdown digits and, after the deciding hit, who
// won it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "gameplay/Deflector.h"
#include "rendering/PlayerColours.h"
#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"

namespace {

const sf::Vector2i kPlayButtonCentre(960, 498);
// Player 1's centre at its start on the shipped map; the avatar is 64 x 64.
const sf::Vector2f kPlayerOneCentre(720.f, 280.f);
const float kPlayerRadius = 32.f;
const float kRingRadius = kPlayerRadius + Deflector::kRingMargin;
// The ring's stroke, with a pixel's slack either side.
const float kRingInner = kRingRadius - 1.f;
const float kRingOuter = kRingRadius + 4.f;
// A fading ring blends into the dark floor: player 1's red, however faint,
// still stands out from the floor's grey-blue.
const int kRedAboveOthers = 30;
// Under the pause's dimming, which leaves about two fifths of each colour.
const int kDimmedRedAboveOthers = 12;
// Of the roughly 1000 pixels of the stroke.
const int kRingPixels = 300;
const int kAttempts = 10;
const std::chrono::milliseconds kLookFor(3000);
const std::chrono::milliseconds kCooldown(1100);

std::string Settings(const std::string& players, const std::string& roundsToWin) {
    return ShippedSettingsWith({{"fullscreen", "TRUE"},
                                {"width", "1920"},
                                {"height", "1080"},
                                {"players", players},
                                {"deflect", "TRUE"},
                                {"rounds_to_win", roundsToWin}});
}

// The countdown's digits and the match's words stand in the middle of the arena, in white or a player's colour.
int BannerPixels(const WindowPicture& picture, sf::Color colour) {
    int count = 0;
    for (int y = 380; y < 700; y += 2) {
        for (int x = 560; x < 1360; x += 2) {
            count += Near(picture.At({x, y}), colour, 8) ? 1 : 0;
        }
    }
    return count;
}

bool Reddish(sf::Color c, int above) {
    return c.r >= c.g + above && c.r >= c.b + above;
}

// Taps an xdotool key and waits for the log line the game writes for it.
bool PressSeen(const PlayedGame& played, const std::string& key, const std::string& line) {
    const long before = played.LogCount(line);
    return played.session.Run("xdotool key " + key) == 0 &&
           WaitUntil([&] { return played.LogCount(line) > before; }, PlayedGame::kTimeout);
}

// Pixels of player 1's red on the ring's place around player 1's start.
int RingPixels(const WindowPicture& picture, int redAbove) {
    int count = 0;
    const int reach = static_cast<int>(kRingOuter) + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (distance < kRingInner || distance > kRingOuter) {
                continue;
            }
            const sf::Vector2i at(static_cast<int>(kPlayerOneCentre.x) + dx, static_cast<int>(kPlayerOneCentre.y) + dy);
            count += Reddish(picture.At(at), redAbove) ? 1 : 0;
        }
    }
    return count;
}

bool MenuGone(const WindowPicture& picture) {
    static const sf::Image menu = MenuPictureAroundTheChooser();
    return ShareShown(picture, menu, {0, 0}, 24) < 0.5;
}

// From the menu, if it shows (a bullet may have ended the round), into play.
bool Play(const PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    if (!played.WaitForPicture([](const WindowPicture&) { return true; }, picture)) {
        return false;
    }
    if (!MenuGone(*picture) && !played.Click(kPlayButtonCentre.x, kPlayButtonCentre.y)) {
        return false;
    }
    return played.WaitForPicture([](const WindowPicture& p) { return MenuGone(p); }, picture);
}

}  // namespace

TEST(PlayedDuel, PlayerOnesDeflectKeyDrawsTheRingInPlayerOnesColourUntilTheWindowCloses) {
    PlayedGame played(Settings("1", "1"));
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    std::unique_ptr<WindowPicture> picture;
    ASSERT_TRUE(Reddish(PlayerColour(0), kRedAboveOthers)) << "the test looks for player 1's red";
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return !MenuGone(p); }, picture));
    ASSERT_TRUE(Play(played, picture)) << "play never showed";
    EXPECT_LT(RingPixels(*picture, kRedAboveOthers), kRingPixels / 3) << "a ring showed before the key";

    // The window is shorter than a screenshot on a busy machine, so the pause
    // holds the ring still for the camera; a pause that lands after the window
    // has closed shows no ring, and the next press tries again.
    bool seen = false;
    for (int attempt = 0; attempt < kAttempts && !seen; ++attempt) {
        ASSERT_TRUE(Play(played, picture)) << "play never showed again";
        ASSERT_TRUE(PressSeen(played, "q", "[PlayerController]Player 1 deflects"))
            << "the press never reached the game";
        ASSERT_TRUE(PressSeen(played, "p", "[PlayState]Paused")) << played.Log();
        seen = played.WaitForPicture(
            [&](const WindowPicture& p) { return RingPixels(p, kDimmedRedAboveOthers) > kRingPixels; }, picture,
            kLookFor);
        if (seen) {
            picture->Save("deflect-ring.png");
        }
        ASSERT_TRUE(PressSeen(played, "p", "[PlayState]Resumed")) << played.Log();
        // The cooldown stood still through the pause.
        const auto resumed = std::chrono::steady_clock::now();
        WaitUntil([&] { return std::chrono::steady_clock::now() - resumed > kCooldown; }, kCooldown * 2);
    }
    EXPECT_TRUE(seen) << "the ring never showed in player 1's colour";
    EXPECT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return RingPixels(p, kRedAboveOthers) < kRingPixels / 3; }, picture))
        << "the ring stays after its window";
}

TEST(PlayedDuel, AMatchToTwoCountsDownEachRoundAndNamesItsWinnerAfterTheDecidingHit) {
    PlayedGame played(Settings("2", "2"));
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    std::unique_ptr<WindowPicture> picture;
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return !MenuGone(p); }, picture));
    ASSERT_TRUE(played.Click(kPlayButtonCentre.x, kPlayButtonCentre.y));

    const sf::Color white(255, 255, 255);
    EXPECT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return MenuGone(p) && BannerPixels(p, white) > 500; }, picture))
        << "no countdown digit";
    if (picture) {
        picture->Save("match-countdown.png");
    }
    ASSERT_TRUE(played.LogShows(" wins the match", std::chrono::minutes(5))) << played.Log();
    std::string deciding;
    for (const std::string& line : played.LogLines()) {
        if (line.find(" wins the match") != std::string::npos) {
            deciding = line;
        }
    }
    const int winner = deciding.find("Player 1 wins") != std::string::npos ? 0 : 1;
    EXPECT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return BannerPixels(p, PlayerColour(winner)) > 800; }, picture))
        << "the intermission never named the winner: " << deciding;
    if (picture) {
        picture->Save("match-won.png");
    }
    EXPECT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return !MenuGone(p); }, picture))
        << "the menu never came back after the match";
}
