#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <memory>
#include <string>

#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"

// CPU players in the real game, played under a private X server.

namespace {

// Where each player's picture stands at the start of a round, top-left, as the shipped arena places them.
const sf::Vector2i kStarts[] = {{688, 248}, {1168, 768}, {1168, 248}, {688, 768}};
const double kShown = 0.8;
// Of the menu's picture: the buttons over it hide a little of it, the arena all but a few pixels.
const double kMenuShown = 0.8;
const double kMenuGone = 0.5;
const char* const kDemoBegins = "[INFO][AttractMode]The menu's demo begins: four CPU players play behind it";
const char* const kDemoEnds = "[INFO][AttractMode]The menu's demo ends: the menu is back";

std::string MovesOff(int playerNumber) {
    return "[INFO][PlayerController]Player " + std::to_string(playerNumber) + ", a CPU player, moves off";
}

double ShownAtStart(const WindowPicture& picture, int player) {
    static const sf::Image images[] = {ShippedImage("Players/Player1.png"), ShippedImage("Players/Player2.png"),
                                       ShippedImage("Players/Player3.png"), ShippedImage("Players/Player4.png")};
    return ShareShown(picture, images[player], kStarts[player]);
}

double MenuPictureShown(const WindowPicture& picture) {
    static const sf::Image menu = ShippedImage("Screens/Mainscreen.png");
    return ShareShown(picture, menu, {0, 0}, 24);
}

}  // namespace

TEST(PlayedCpu, WithPlayersTwoToFourOnCpusARoundStartsAndTheirAvatarsMoveWithNoKeyPressed) {
    PlayedGame played(ShippedSettingsWith({{"fullscreen", "TRUE"},
                                           {"width", "1920"},
                                           {"height", "1080"},
                                           {"players", "4"},
                                           {"rounds_to_win", "1"},
                                           {"player2.device", "cpu"},
                                           {"player2.cpu", "hard"},
                                           {"player3.device", "cpu"},
                                           {"player3.cpu", "easy"},
                                           {"player4.device", "cpu"}}));
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(played.TapSpace()) << played.Log();
    for (const int player : {2, 3, 4}) {
        EXPECT_TRUE(played.LogShows(MovesOff(player))) << "player " << player << "\n" << played.Log();
    }
    // Player 1 stands unturned at its start, as nobody touches its keys; an
    // avatar that has moved stands elsewhere or faces another way.
    std::unique_ptr<WindowPicture> picture;
    const bool moved = played.WaitForPicture(
        [](const WindowPicture& p) {
            return ShownAtStart(p, 0) > kShown && ShownAtStart(p, 1) < kShown && ShownAtStart(p, 2) < kShown &&
                   ShownAtStart(p, 3) < kShown;
        },
        picture);
    picture->Save("tandrel-cpu-players.png");
    EXPECT_TRUE(moved) << "player 1 on keys stands at its start, the three CPU players have left theirs (see "
                          "tandrel-cpu-players.png): "
                       << ShownAtStart(*picture, 0) << " " << ShownAtStart(*picture, 1) << " "
                       << ShownAtStart(*picture, 2) << " " << ShownAtStart(*picture, 3);
    EXPECT_EQ(played.LogCount(MovesOff(1)), 0) << "player 1 is on its keys";

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
}

TEST(PlayedCpu, AloneOnTheMenuItsBackgroundShowsFourCpuPlayersInPlayUntilAKeyBringsTheMenuBack) {
    // One player set, so the demo builds the arena for four and back; a short wait keeps the test short.
    PlayedGame played(ShippedSettingsWith({{"fullscreen", "TRUE"},
                                           {"width", "1920"},
                                           {"height", "1080"},
                                           {"players", "1"},
                                           {"attract_after", "2"}}));
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(played.LogShows(kDemoBegins)) << played.Log();
    std::unique_ptr<WindowPicture> picture;
    const bool playing = played.WaitForPicture(
        [](const WindowPicture& p) {
            return MenuPictureShown(p) < kMenuGone && ShownAtStart(p, 0) < kShown && ShownAtStart(p, 1) < kShown &&
                   ShownAtStart(p, 2) < kShown && ShownAtStart(p, 3) < kShown;
        },
        picture);
    picture->Save("tandrel-menu-demo.png");
    EXPECT_TRUE(playing) << "the arena behind the menu, all four avatars off their starts (see tandrel-menu-demo.png): "
                         << MenuPictureShown(*picture) << " " << ShownAtStart(*picture, 0) << " "
                         << ShownAtStart(*picture, 1) << " " << ShownAtStart(*picture, 2) << " "
                         << ShownAtStart(*picture, 3);

    // Space, which starts play from the menu, only ends the demo.
    ASSERT_TRUE(played.HoldUntil("space", [&] { return played.LogCount(kDemoEnds) == 1; })) << played.Log();
    const bool menuBack =
        played.WaitForPicture([](const WindowPicture& p) { return MenuPictureShown(p) > kMenuShown; }, picture);
    EXPECT_TRUE(menuBack) << MenuPictureShown(*picture);
    // Left alone again the menu shows the demo again: it stayed the menu.
    EXPECT_TRUE(WaitUntil([&] { return played.LogCount(kDemoBegins) == 2; }, PlayedGame::kTimeout)) << played.Log();
    // Had Space started play, the round would have ended, and been recorded, before the menu came back.
    const auto lines = played.LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Recorded the play in") != std::string::npos; }),
              0)
        << played.Log();

    // Let go as the game sees it, so that the next Escape is a press of its own.
    ASSERT_TRUE(played.HoldUntilThenRelease("Escape", "Escape", [&] { return played.LogCount(kDemoEnds) == 2; }))
        << played.Log();
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
}
