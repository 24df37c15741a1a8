// The whole game played as a player would: the real binary in a full-screen
// window on a private X server, driven with real key presses and clicks, and
// checked through its screen, its log and its exit status.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"

namespace fs = std::filesystem;

namespace {

const sf::Vector2i kPlayButton(863, 450);
const sf::Vector2i kQuitButton(863, 850);
const sf::Vector2i kPlayButtonCentre(960, 498);
const sf::Vector2i kQuitButtonCentre(960, 898);
// Where the shipped map puts the players' top-left corners; each avatar is 64 x 64.
const sf::Vector2i kPlayerStarts[] = {{688, 248}, {1168, 768}, {1168, 248}, {688, 768}};
const int kPlayerSize = 64;
// Shares of a picture's sampled pixels: "shown" allows for a bullet or a
// blended edge over it, "gone" for pixels that happen to match what replaced it.
const double kShown = 0.9;
const double kGone = 0.5;
const std::chrono::minutes kRoundTimeout(2);
const char* const kShutdown = "[INFO][Game]Shutdown";

using Changes = std::map<std::string, std::optional<std::string>>;

// The shipped settings in a window that fills the private screen, so the
// whole menu is in view and window pixels are screen pixels.
std::string Settings(Changes changes = {}) {
    changes.emplace("fullscreen", "TRUE");
    changes.emplace("width", "1920");
    changes.emplace("height", "1080");
    return ShippedSettingsWith(changes);
}

const sf::Image& MenuPicture() {
    static const sf::Image image = ShippedImage("Screens/Mainscreen.png");
    return image;
}

const sf::Image& Button(const std::string& file) {
    static std::map<std::string, sf::Image> images;
    auto& image = images[file];
    if (image.getSize().x == 0) {
        image = ShippedImage("Buttons/" + file);
    }
    return image;
}

const sf::Image& PlayerPicture(int index) {
    static std::map<int, sf::Image> images;
    auto& image = images[index];
    if (image.getSize().x == 0) {
        image = ShippedImage("Players/Player" + std::to_string(index + 1) + ".png");
    }
    return image;
}

bool MenuShown(const WindowPicture& picture) {
    return ShareShown(picture, MenuPicture(), {0, 0}, 24) > kShown &&
           ShareShown(picture, Button("PlayButton.png"), kPlayButton) > kShown &&
           ShareShown(picture, Button("QuitButton.png"), kQuitButton) > kShown;
}

bool PlayerAtStart(const WindowPicture& picture, int index) {
    return ShareShown(picture, PlayerPicture(index), kPlayerStarts[index], 2) > kShown;
}

bool PlayShown(const WindowPicture& picture) {
    return PlayerAtStart(picture, 0) && ShareShown(picture, MenuPicture(), {0, 0}, 24) < kGone &&
           ShareShown(picture, Button("PlayButton.png"), kPlayButton) < kGone &&
           ShareShown(picture, Button("QuitButton.png"), kQuitButton) < kGone;
}

// The colour of a player's body, from its own picture.
sf::Color BodyColour(int index) {
    return PlayerPicture(index).getPixel(kPlayerSize / 4, kPlayerSize / 2);
}

// The box around the pixels of a player's colour inside the search box; nothing if none show.
// The box, not the mean: the avatar is shaded and carries a white mark that turns with it.
// The player's start ring, painted on the floor in its colour, falls in the box too while it
// is in the search box, so a walk away from the start is read at the player's leading edge.
struct PlayerBox {
    sf::Vector2i low;
    sf::Vector2i high;
};

std::optional<PlayerBox> FindPlayer(const WindowPicture& picture, int index, sf::Vector2i from, sf::Vector2i to) {
    const sf::Color body = BodyColour(index);
    PlayerBox box{to, from};
    int count = 0;
    for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
            if (Near(picture.At({x, y}), body, 50)) {
                box.low = {std::min(box.low.x, x), std::min(box.low.y, y)};
                box.high = {std::max(box.high.x, x), std::max(box.high.y, y)};
                ++count;
            }
        }
    }
    if (count < kPlayerSize * 4) {
        return std::nullopt;
    }
    return box;
}

bool AnyOfColour(const WindowPicture& picture, sf::Vector2i topLeft, sf::Vector2i size, sf::Color colour) {
    return picture.AnyIn(topLeft, size, [colour](sf::Color c) { return c == colour; });
}

bool ExitedCleanly(PlayedGame& played) {
    const auto status = played.WaitForExit();
    EXPECT_EQ(status, 0) << played.Errors();
    const auto lines = played.LogLines();
    EXPECT_FALSE(lines.empty());
    EXPECT_TRUE(!lines.empty() && EndsWith(lines.back(), kShutdown)) << played.Log();
    return status == 0;
}

// Starts the game and waits until the menu is on screen.
void StartToMenu(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "the menu never showed";
}

}  // namespace

TEST(PlayedGame, StartsOnTheMenuPictureWithItsTwoButtonsAndTheMusicPlaying) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    picture->Save("tandrel-menu.png");
    EXPECT_TRUE(WaitUntil(
        [&] { return HasLineEndingWith(played.LogLines(), " of the playlist"); }, PlayedGame::kTimeout))
        << "no track started:\n" << played.Log();
    for (const auto& line : played.LogLines()) {
        EXPECT_EQ(line.find("[WARNING]"), std::string::npos) << line;
    }

    ASSERT_TRUE(played.PointAt(kPlayButtonCentre.x, kPlayButtonCentre.y));
    const bool hoverShown = played.WaitForPicture(
        [](const WindowPicture& p) {
            return ShareShown(p, Button("PlayButtonHover.png"), kPlayButton) > kShown &&
                   ShareShown(p, Button("QuitButton.png"), kQuitButton) > kShown;
        },
        picture);
    picture->Save("tandrel-menu-play-hovered.png");
    EXPECT_TRUE(hoverShown) << "the play button's hover picture did not show, or a border covered it";

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    ExitedCleanly(played);
}

TEST(PlayedGame, ClickingPlayShowsTheArenaAndThePlayersAtTheirStartsWithOutlinesOnlyWhenAskedFor) {
    const struct {
        const char* what;
        Changes settings;
        bool outlines;
    } cases[] = {
        {"shipped settings", {}, false},
        {"outlines TRUE", {{"outlines", "TRUE"}}, true},
        {"no outlines setting", {{"outlines", std::nullopt}}, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        PlayedGame played(Settings(entry.settings));
        std::unique_ptr<WindowPicture> picture;
        StartToMenu(played, picture);

        ASSERT_TRUE(played.Click(kPlayButtonCentre.x, kPlayButtonCentre.y));
        const bool playShown = played.WaitForPicture(
            [](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 1); }, picture);
        picture->Save(std::string("tandrel-play-") + (entry.outlines ? "outlines" : "plain") + ".png");
        EXPECT_TRUE(playShown) << "no arena with both players at their starts, or a button was left";
        EXPECT_FALSE(PlayerAtStart(*picture, 2)) << "player 3 does not take part";
        // Player 1's green circle and the yellow box of the blocker to its right.
        const sf::Vector2i aroundPlayerOne = kPlayerStarts[0] - sf::Vector2i(4, 4);
        EXPECT_EQ(AnyOfColour(*picture, aroundPlayerOne, {kPlayerSize + 8, kPlayerSize + 8}, sf::Color::Green),
                  entry.outlines);
        EXPECT_EQ(AnyOfColour(*picture, {916, 196}, {88, 88}, sf::Color::Yellow), entry.outlines);

        ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
        ExitedCleanly(played);
    }
}

namespace {

// Waits until a player's bottom edge, sought inside the box, stays put between two screenshots.
std::optional<float> WaitForRest(const PlayedGame& played, int index, sf::Vector2i from, sf::Vector2i to) {
    std::optional<float> previous;
    std::optional<float> now;
    const bool still = WaitUntil(
        [&] {
            previous = now;
            const auto box = FindPlayer(WindowPicture(played.session), index, from, to);
            now = box ? std::optional<float>(static_cast<float>(box->high.y)) : std::nullopt;
            return previous && now && std::abs(*previous - *now) < 0.5f;
        },
        PlayedGame::kTimeout);
    return still ? now : std::nullopt;
}

// A player still walking into a blocker is drawn up to one step's motion inside it: each step
// pushes it out before the walk moves it on.
const int kPushedIn = 6;

// The wall under player 1's start, which ends every downward run that gets that far.
const float kWallUnderPlayerOne = 1040.f;

struct DownwardRunResult {
    float distance = 0.f;
    // How far the wall was when the run started.
    float room = 0.f;
};

// Holds a movement key, taps another while it is down, lets both go; how far player 1 went down.
DownwardRunResult DownwardRun(const PlayedGame& played, const std::string& tappedKey, int tappedPlayer,
                              const std::string& tappedName) {
    const sf::Vector2i from(600, 200);
    const sf::Vector2i to(840, 1040);
    const auto before = WaitForRest(played, 0, from, to);
    EXPECT_TRUE(before);
    const std::string heldS = "[INFO][PlayerController]Player 1 held key S";
    const long seen = played.LogCount(heldS);
    EXPECT_EQ(played.session.Run("xdotool keydown s"), 0);
    EXPECT_TRUE(WaitUntil([&] { return played.LogCount(heldS) > seen; }, PlayedGame::kTimeout));
    EXPECT_TRUE(played.HoldUntilSeen(tappedKey, tappedPlayer, tappedName));
    played.session.Run("xdotool keyup s");
    const auto after = WaitForRest(played, 0, from, to);
    EXPECT_TRUE(after);
    if (!before || !after) {
        return {};
    }
    return {*after - *before, kWallUnderPlayerOne - *before};
}

}  // namespace

TEST(PlayedGame, PlayersMoveWithTheirOwnKeysStopAtBlockersAndADashGoesFurther) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    ASSERT_TRUE(played.HoldUntilSeen("space", 1, "Space"));
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 1); },
                                      picture));
    picture->Save("tandrel-moves-before.png");

    // Player 1 walks left into the crate at x 280 to 360; player 2 down to the wall at y = 1040.
    const sf::Vector2i rowOfPlayerOne(200, 236);
    const auto one = [&] { return FindPlayer(WindowPicture(played.session), 0, rowOfPlayerOne, {800, 324}); };
    const int startOne = kPlayerStarts[0].x;
    std::optional<PlayerBox> last;
    EXPECT_TRUE(played.HoldUntil("a", [&] {
        const auto previous = last;
        last = one();
        return previous && last && last->low.x < startOne - 100 && std::abs(previous->low.x - last->low.x) < 1;
    })) << "player 1 did not walk left to a stop";
    ASSERT_TRUE(last);
    EXPECT_GE(last->low.x, 360 - kPushedIn) << "player 1 went into the crate";

    const sf::Vector2i columnOfPlayerTwo(1100, 700);
    const auto two = [&] { return FindPlayer(WindowPicture(played.session), 1, columnOfPlayerTwo, {1300, 1079}); };
    const int startTwo = kPlayerStarts[1].y + kPlayerSize;
    last.reset();
    EXPECT_TRUE(played.HoldUntil("Down", [&] {
        const auto previous = last;
        last = two();
        return previous && last && last->high.y > startTwo + 100 && std::abs(previous->high.y - last->high.y) < 1;
    })) << "player 2 did not walk down to a stop";
    ASSERT_TRUE(last);
    EXPECT_LE(last->high.y, 1040 + kPushedIn) << "player 2 went into the wall";
    WindowPicture(played.session).Save("tandrel-moves-after.png");

    // Space twice: back to the menu, and play again from the starts.
    const auto playAgain = [&] {
        EXPECT_TRUE(played.HoldUntilSeen("space", 1, "Space"));
        EXPECT_TRUE(played.WaitForPicture(MenuShown, picture));
        EXPECT_TRUE(played.HoldUntilSeen("space", 1, "Space"));
        return played.WaitForPicture([](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 1); },
                                     picture);
    };
    ASSERT_TRUE(playAgain());

    // The same key presses from the same start, once with player 2's dash (player 2 stands
    // still, so it does nothing) and once with player 1's own. How long a walk lasts depends on
    // how soon the machine sees the tapped key, so the dash either goes twice as far or, from a
    // long walk's start, all the way to the wall.
    const DownwardRunResult walked = DownwardRun(played, "Shift_R", 2, "RShift");
    ASSERT_TRUE(playAgain());
    const DownwardRunResult dashed = DownwardRun(played, "e", 1, "E");
    EXPECT_GT(walked.distance, 0.f);
    EXPECT_LT(walked.distance, walked.room - 20.f) << "the walk alone reached the wall";
    EXPECT_GT(dashed.distance, std::min(2.f * walked.distance + 20.f, dashed.room - 2.f))
        << "walked " << walked.distance << ", dashed " << dashed.distance << " of " << dashed.room;

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    ExitedCleanly(played);
}

TEST(PlayedGame, WhenTheSpawnersHaveHitEveryPlayerTheMenuComesBackAndTheNextPlayStartsAfresh) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    ASSERT_TRUE(played.HoldUntilSeen("space", 1, "Space"));
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 1); },
                                      picture));

    // Standing still in the open, both players are in the fire soon enough.
    const auto hits = [&] {
        return played.LogCount("[INFO][RigidBodyComponent]Collision between Player and Bullet") +
               played.LogCount("[INFO][RigidBodyComponent]Collision between Bullet and Player");
    };
    EXPECT_TRUE(WaitUntil([&] { return hits() >= 2; }, kRoundTimeout)) << played.Log();
    EXPECT_TRUE(played.WaitForPicture(MenuShown, picture)) << "the menu did not come back";
    picture->Save("tandrel-round-over.png");

    ASSERT_TRUE(played.HoldUntilSeen("space", 1, "Space"));
    EXPECT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 1); }, picture))
        << "the players did not come back at their starts";

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    ExitedCleanly(played);
}

TEST(PlayedGame, SpaceSwitchesBetweenMenuAndPlayAndEveryWayOutEndsTheGameCleanly) {
    const struct {
        const char* what;
        bool inPlay;
        std::function<bool(PlayedGame&)> quit;
    } cases[] = {
        {"Escape in the menu", false, [](PlayedGame& g) { return g.HoldUntil("Escape", [&] { return !g.game->Running(); }); }},
        {"Escape in play", true, [](PlayedGame& g) { return g.HoldUntil("Escape", [&] { return !g.game->Running(); }); }},
        {"the quit button", false, [](PlayedGame& g) { return g.Click(kQuitButtonCentre.x, kQuitButtonCentre.y); }},
        // The way the window's close button does it; the window manager may list the window a moment late.
        {"the window's close button", true,
         [](PlayedGame& g) { return WaitUntil([&] { return g.session.Run("wmctrl -c Tandrel") == 0; }, PlayedGame::kTimeout); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        PlayedGame played(Settings());
        std::unique_ptr<WindowPicture> picture;
        StartToMenu(played, picture);
        if (entry.inPlay) {
            for (const auto& shows : std::vector<std::function<bool(const WindowPicture&)>>{PlayShown, MenuShown, PlayShown}) {
                ASSERT_TRUE(played.HoldUntilSeen("space", 1, "Space"));
                ASSERT_TRUE(played.WaitForPicture(shows, picture));
            }
        }

        ASSERT_TRUE(entry.quit(played));
        ExitedCleanly(played);
    }
}

TEST(PlayedGame, OnlyThePlayersTheSettingAdmitsTakePart) {
    for (int players : {1, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        PlayedGame played(Settings({{"players", std::to_string(players)}}));
        std::unique_ptr<WindowPicture> picture;
        StartToMenu(played, picture);
        ASSERT_TRUE(played.HoldUntilSeen("space", 1, "Space"));

        const bool shown = played.WaitForPicture(
            [players](const WindowPicture& p) {
                if (!PlayShown(p)) return false;
                for (int index = 0; index < 4; ++index) {
                    if (PlayerAtStart(p, index) != (index < players)) return false;
                }
                return true;
            },
            picture);
        picture->Save("tandrel-" + std::to_string(players) + "-players.png");
        EXPECT_TRUE(shown);

        ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
        ExitedCleanly(played);
    }
}

namespace {

const char* const kCouldNotStart = "Tandrel could not start: ";
// A refused start is quick; this only leaves room for a slow machine.
const std::chrono::seconds kRefusalTimeout(30);

struct BadInput {
    const char* what;
    std::optional<Changes> settings;  // nothing: no settings file at all
    std::function<void(const TempGameTree&)> prepare;
    // The log line that says what went wrong (its start, after the time stamp).
    std::string logged;
    // Whether the game refuses to start; it then says why on standard error.
    bool refused = true;
    // Lines standard error holds before the refusal.
    std::vector<std::string> errors;
};

std::vector<BadInput> BadInputs() {
    const auto remove = [](const std::string& file) {
        return [file](const TempGameTree& tree) { fs::remove(tree.root() / "assets" / file); };
    };
    return {
        {"no settings file", std::nullopt, {}, "[ERROR][SettingsManager]Couldn't load settings file!",
         true, {"Error: Unable to open settings file \"../config/settings.txt\" for reading!"}},
        {"a binding naming no key", Changes{{"player2.dash", "RightShift"}}, {},
         "[ERROR][SettingsManager]Key binding player2.dash names no key: \"RightShift\"", true, {}},
        {"a zero width", Changes{{"width", "0"}}, {},
         "[ERROR][SettingsManager]The setting width = \"0\" is refused: the window's width must be a whole number "
         "of pixels from 1 to 16384", true, {}},
        {"the map missing", Changes{}, remove("Maps/topdowntest01.tmx"),
         "[ERROR][AssetManager]Couldn't load map at: ../assets/Maps/", true, {}},
        {"a malformed map", Changes{},
         [](const TempGameTree& tree) { tree.WriteFile("assets/Maps/topdowntest01.tmx", "<map width=\"4\"><layer"); },
         "[ERROR][AssetManager]Couldn't read map ../assets/Maps/topdowntest01.tmx: ", true, {}},
        {"the tileset picture missing", Changes{}, remove("Tiles/arena.png"),
         "[ERROR][AssetManager]Couldn't load texture at: ../assets/Maps/../Tiles/arena.png", true, {}},
        {"a fixed picture missing", Changes{}, remove("Screens/Gameover.png"),
         "[WARNING][AssetManager]Couldn't load ../assets/Screens/Gameover.png; going on without it", false, {}},
    };
}

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    // Every line begins with its [HH:MM:SS] stamp.
    const std::size_t stamp = std::string("[00:00:00]").size();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.size() >= stamp && line.compare(stamp, start.size(), start) == 0;
    });
}

}  // namespace

TEST(PlayedGame, BadInputEndsTheGameAtOnceWithItsReasonOrIsRiddenOutWithAWarning) {
    for (const auto& input : BadInputs()) {
        SCOPED_TRACE(input.what);
        const std::string settings = input.settings ? Settings(*input.settings) : "";
        PlayedGame played(settings, [&](const TempGameTree& tree) {
            if (!input.settings) fs::remove(tree.root() / "config" / "settings.txt");
            if (input.prepare) input.prepare(tree);
        });
        const fs::path settingsFile = played.tree.root() / "config" / "settings.txt";

        if (!input.refused) {
            std::unique_ptr<WindowPicture> picture;
            StartToMenu(played, picture);
            ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
            ExitedCleanly(played);
        } else {
            const auto status = played.game->WaitForExit(kRefusalTimeout);
            ASSERT_TRUE(status.has_value()) << "still running";
            EXPECT_NE(*status, 0);
            const auto errors = LinesOf(played.Errors());
            for (const auto& line : input.errors) {
                EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line << "\n" << played.Errors();
            }
            ASSERT_FALSE(errors.empty());
            // The reason is the logged error's message, and the log is named by its absolute path.
            const std::string message = input.logged.substr(input.logged.find(']', input.logged.find(']') + 1) + 1);
            EXPECT_EQ(errors.back().rfind(kCouldNotStart + message, 0), 0u) << errors.back();
            const std::string logPath = (played.tree.root() / "logs" / "Release.log").string();
            EXPECT_NE(errors.back().find("(the log is " + logPath + ")"), std::string::npos) << errors.back();
            const auto log = played.LogLines();
            ASSERT_FALSE(log.empty());
            EXPECT_TRUE(HasLineStartingWith({log.back()}, input.logged)) << played.Log();
            EXPECT_FALSE(HasLineEndingWith(log, kShutdown));
        }
        EXPECT_TRUE(HasLineStartingWith(played.LogLines(), input.logged)) << played.Log();
        EXPECT_EQ(input.settings ? ReadWholeFile(settingsFile) : std::string(), settings);
        EXPECT_EQ(fs::exists(settingsFile), input.settings.has_value());
    }
}
