#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <memory>
#include <string>

#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/WindowPicture.h"

// CPU players in the real game, played under a private X server.

namespace {

// Where each player's picture stands at the start of a round, top-left, as the shipped arena places them.
const sf::Vector2i kStarts[] = {{688, 248}, {1168, 768}, {1168, 248}, {688, 768}};
const double kShown = 0.8;

std::string MovesOff(int playerNumber) {
    return "[INFO][PlayerController]Player " + std::to_string(playerNumber) + ", a CPU player, moves off";
}

double ShownAtStart(const WindowPicture& picture, int player) {
    static const sf::Image images[] = {ShippedImage("Players/Player1.png"), ShippedImage("Players/Player2.png"),
                                       ShippedImage("Players/Player3.png"), ShippedImage("Players/Player4.png")};
    return ShareShown(picture, images[player], kStarts[player]);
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
