// A round of the real game as a player has it: paused and resumed with P, and
// the credits opened from the menu and closed again, on a private X server,
// driven with real key presses and clicks and checked on screen.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"

namespace {

const sf::Vector2i kPlayButton(863, 450);
const sf::Vector2i kQuitButton(863, 850);
const sf::Vector2i kOptionsPlace(863, 650);
const sf::Vector2i kCreditsButton(1686, 944);
const sf::Vector2i kButtonMiddle(97, 48);
const double kShown = 0.9;
const double kGone = 0.5;
// Frames that must pass between the two pictures of the paused game, besides a second of time.
const long kFramesApart = 30;
const std::chrono::seconds kApart(1);
const sf::Color kPausedTitle(255, 255, 255);
const sf::Color kCreditsHeading(255, 210, 90);
const sf::Color kPlayerOne(222, 62, 62);
// Where the round's result starts with its headline over the menu picture.
const sf::Vector2i kResultsTopLeft(1180, 470);
const sf::Vector2i kResultsSize(560, 80);
// The results panel's fill and how far down its one player's line ends.
const sf::Color kResultsFill(10, 10, 20);
const int kResultsHeight = 150;
// The result's line for a lone player's new best time, under the player's line.
const sf::Color kNewBest(255, 200, 40);
const char* const kNewBestLog = "[INFO][BestTimes]New best time on ";
// A player standing still in the open is hit well within this.
const std::chrono::minutes kRoundTimeout(3);

// The shipped settings in a window that fills the private screen.
std::string Settings(const std::string& players = "2") {
    // Single rounds: these tests play a round itself; matches are played in tests of their own.
    return ShippedSettingsWith({{"fullscreen", "TRUE"},
                                {"width", "1920"},
                                {"height", "1080"},
                                {"players", players},
                                {"rounds_to_win", "1"}});
}

const sf::Image& Shipped(const std::string& file) {
    static std::map<std::string, sf::Image> images;
    auto& image = images[file];
    if (image.getSize().x == 0) {
        image = ShippedImage(file);
    }
    return image;
}

double Shown(const WindowPicture& picture, const std::string& button, sf::Vector2i at) {
    return ShareShown(picture, Shipped("Buttons/" + button), at);
}

bool CreditsTextShown(const WindowPicture& picture) {
    return picture.AnyIn({360, 60}, {1200, 80}, [](sf::Color c) { return Near(c, kCreditsHeading, 40); });
}

// The menu's picture and its four buttons, nothing of the credits screen left.
bool MenuWithItsButtons(const WindowPicture& picture) {
    return ShareShown(picture, MenuPictureAroundTheChooser(), {0, 0}, 24) > kShown &&
           Shown(picture, "PlayButton.png", kPlayButton) > kShown &&
           Shown(picture, "QuitButton.png", kQuitButton) > kShown &&
           Shown(picture, "CreditsButton.png", kCreditsButton) > kShown &&
           Shown(picture, "OptionsButton.png", kOptionsPlace) > kShown && !CreditsTextShown(picture);
}

bool CreditsShown(const WindowPicture& picture) {
    return Shown(picture, "BackButton.png", kQuitButton) > kShown &&
           Shown(picture, "PlayButton.png", kPlayButton) < kGone &&
           Shown(picture, "CreditsButton.png", kCreditsButton) < kGone &&
           Shown(picture, "OptionsButton.png", kOptionsPlace) < kGone && CreditsTextShown(picture);
}

// The screen's pointer is painted into the screen, and comes and goes as the
// picture under it is redrawn; it is kept in this bottom-right corner, which
// the comparison leaves out.
const unsigned int kPointerCorner = 40;

bool ParkPointer(const PlayedGame& played) {
    return played.session.Run("xdotool mousemove 1919 1079") == 0;
}

bool SamePicture(const WindowPicture& a, const WindowPicture& b) {
    const sf::Image& first = a.Screen();
    const sf::Image& second = b.Screen();
    if (first.getSize() != second.getSize()) {
        return false;
    }
    const sf::Vector2u size = first.getSize();
    for (unsigned int y = 0; y < size.y; ++y) {
        for (unsigned int x = 0; x < size.x; ++x) {
            const bool underPointer = x + kPointerCorner >= size.x && y + kPointerCorner >= size.y;
            if (!underPointer && first.getPixel(x, y) != second.getPixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

void StartToMenu(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    const bool shown = played.WaitForPicture(MenuWithItsButtons, picture);
    picture->Save("tandrel-round-menu.png");
    ASSERT_TRUE(shown) << "the menu never showed";
}

// The map and seconds of the game's line for a new best time ("... on hall.tmx: 12.345 s"), if it wrote one.
std::optional<std::pair<std::string, std::string>> NewBestLogged(const PlayedGame& played) {
    for (const std::string& line : played.LogLines()) {
        const std::size_t start = line.find(kNewBestLog);
        const std::size_t colon = line.rfind(": ");
        if (start != std::string::npos && colon != std::string::npos && EndsWith(line, " s")) {
            const std::size_t map = start + std::string(kNewBestLog).size();
            return std::make_pair(line.substr(map, colon - map), line.substr(colon + 2, line.size() - colon - 4));
        }
    }
    return std::nullopt;
}

void QuitCleanly(PlayedGame& played) {
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
    const auto lines = played.LogLines();
    EXPECT_TRUE(!lines.empty() && EndsWith(lines.back(), "[INFO][Game]Shutdown")) << played.Log();
}

}  // namespace

TEST(PlayedRound, PFreezesThePictureWhileDIsHeldAndPAgainLetsPlayerOneWalkOn) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    ASSERT_NO_FATAL_FAILURE(StartToMenu(played, picture));
    ASSERT_TRUE(ParkPointer(played));
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return ShareShown(p, MenuPictureAroundTheChooser(), {0, 0}, 24) < kGone; },
        picture))
        << "play did not start";

    // Player 1 walks right, and goes on holding D through the pause.
    ASSERT_TRUE(played.PressSeen("d", "D"));
    ASSERT_TRUE(played.WaitFrames(1));
    ASSERT_TRUE(played.HoldUntil("p", [&] { return played.LogCount("[INFO][PlayState]Paused") > 0; }))
        << played.Log();
    // Frames go on while paused; the pause overlay is up after the next two.
    ASSERT_TRUE(played.WaitFrames(3));

    const WindowPicture first(played.session);
    const long firstFrames = played.Frames();
    const auto firstTime = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return played.Frames() >= firstFrames + kFramesApart &&
                   std::chrono::steady_clock::now() - firstTime >= kApart;
        },
        PlayedGame::kTimeout));
    const WindowPicture second(played.session);
    first.Save("tandrel-paused-first.png");
    second.Save("tandrel-paused-second.png");
    EXPECT_TRUE(SamePicture(first, second)) << "the picture changed while paused";
    EXPECT_TRUE(second.AnyIn({760, 440}, {400, 100}, [](sf::Color c) { return c == kPausedTitle; }))
        << "no \"Paused\" over the picture";

    ASSERT_TRUE(played.HoldUntil("p", [&] { return played.LogCount("[INFO][PlayState]Resumed") > 0; }))
        << played.Log();
    const bool movedOn =
        played.WaitForPicture([&](const WindowPicture& p) { return !SamePicture(p, second); }, picture);
    played.session.Run("xdotool keyup d");
    picture->Save("tandrel-resumed.png");
    EXPECT_TRUE(movedOn) << "the picture stayed frozen after P";
    EXPECT_EQ(played.LogCount("[INFO][PlayState]Paused"), 1);

    QuitCleanly(played);
}

TEST(PlayedRound, TheCreditsButtonOpensTheCreditsAndBackReturnsToTheMenuWithExactlyItsButtons) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    ASSERT_NO_FATAL_FAILURE(StartToMenu(played, picture));

    ASSERT_TRUE(played.Click(kCreditsButton.x + kButtonMiddle.x, kCreditsButton.y + kButtonMiddle.y));
    const bool creditsShown = played.WaitForPicture(CreditsShown, picture);
    picture->Save("tandrel-credits.png");
    ASSERT_TRUE(creditsShown) << "no credits with a back button";

    ASSERT_TRUE(played.Click(kQuitButton.x + kButtonMiddle.x, kQuitButton.y + kButtonMiddle.y));
    const bool menuBack = played.WaitForPicture(MenuWithItsButtons, picture);
    picture->Save("tandrel-credits-closed.png");
    EXPECT_TRUE(menuBack) << "the menu did not come back with play, quit and credits only";

    QuitCleanly(played);
}

TEST(PlayedRound, WhenTheOnlyPlayerIsHitTheMenuNamesItTheWinnerInItsColour) {
    PlayedGame played(Settings("1"));
    std::unique_ptr<WindowPicture> picture;
    ASSERT_NO_FATAL_FAILURE(StartToMenu(played, picture));
    const auto winnerShown = [](const WindowPicture& p) {
        return p.AnyIn(kResultsTopLeft, kResultsSize, [](sf::Color c) { return Near(c, kPlayerOne, 8); });
    };
    EXPECT_FALSE(winnerShown(*picture)) << "no result before a round";
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return ShareShown(p, MenuPictureAroundTheChooser(), {0, 0}, 24) < kGone; },
        picture))
        << "play did not start";

    const bool over = WaitUntil(
        [&] {
            return played.LogCount("[INFO][RigidBodyComponent]Collision between Player and Bullet") +
                       played.LogCount("[INFO][RigidBodyComponent]Collision between Bullet and Player") >
                   0;
        },
        kRoundTimeout);
    ASSERT_TRUE(over) << "no bullet hit the player";
    const bool shown = played.WaitForPicture(
        [&](const WindowPicture& p) {
            return Shown(p, "PlayButton.png", kPlayButton) > kShown && winnerShown(p);
        },
        picture);
    picture->Save("tandrel-round-result.png");
    EXPECT_TRUE(shown) << "the menu did not come back naming player 1 in red";
    // Rows of the panel with no text on them show its fill alone, not the menu picture's sprites behind.
    int blank = 0;
    int seeThrough = 0;
    for (int y = kResultsTopLeft.y + 2; y < kResultsTopLeft.y + kResultsHeight; ++y) {
        const auto near = [&](int tolerance) {
            return !picture->AnyOnRow(y, kResultsTopLeft.x + 2, kResultsTopLeft.x + kResultsSize.x - 3,
                                      [&](sf::Color c) { return !Near(c, kResultsFill, tolerance); });
        };
        if (near(40)) {
            ++blank;
            seeThrough += near(0) ? 0 : 1;
        }
    }
    EXPECT_GT(blank, 20) << "no panel behind the result";
    EXPECT_EQ(seeThrough, 0) << "the menu picture shows through the results panel";

    // A lone player's first round on the map is its best time: shown under the result, kept in the
    // scores file beside the settings.
    EXPECT_TRUE(picture->AnyIn(kResultsTopLeft, {kResultsSize.x, kResultsHeight + kResultsSize.y},
                               [](sf::Color c) { return Near(c, kNewBest, 8); }))
        << "no new best time under the result";
    const auto best = NewBestLogged(played);
    ASSERT_TRUE(best) << played.Log();
    EXPECT_GT(std::stod(best->second), 0.0);
    const auto scores = LinesOf(ReadWholeFile(played.tree.root() / "config" / "scores.txt"));
    EXPECT_EQ(scores, std::vector<std::string>{best->first + " = " + best->second});

    QuitCleanly(played);
}
