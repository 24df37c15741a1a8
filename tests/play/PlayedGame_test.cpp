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
#include <sstream>
#include <string>
#include <vector>

#include "gui/TextButton.h"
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
    // Single rounds: these tests play a round itself; matches are played in tests of their own.
    changes.emplace("rounds_to_win", "1");
    changes.emplace("fullscreen", "TRUE");
    changes.emplace("width", "1920");
    changes.emplace("height", "1080");
    return ShippedSettingsWith(changes);
}

const sf::Image& MenuPicture() {
    static const sf::Image image = MenuPictureAroundTheChooser();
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

// The middle of the box around the pixels of a player's colour inside the search box; nothing if
// none show. The box, not the mean: the avatar is shaded and carries a white mark that turns with it.
std::optional<sf::Vector2f> CentreOfColour(const WindowPicture& picture, sf::Color body, int tolerance,
                                           sf::Vector2i from, sf::Vector2i to) {
    sf::Vector2i low = to;
    sf::Vector2i high = from;
    int count = 0;
    for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
            if (Near(picture.At({x, y}), body, tolerance)) {
                low = {std::min(low.x, x), std::min(low.y, y)};
                high = {std::max(high.x, x), std::max(high.y, y)};
                ++count;
            }
        }
    }
    if (count < kPlayerSize * 4) {
        return std::nullopt;
    }
    return sf::Vector2f(static_cast<float>(low.x + high.x) / 2.f, static_cast<float>(low.y + high.y) / 2.f);
}

// Close enough for the shaded body, not for the fainter ring the floor shows at the start.
const int kBodyTolerance = 30;

std::optional<sf::Vector2f> PlayerCentre(const WindowPicture& picture, int index, sf::Vector2i from, sf::Vector2i to) {
    return CentreOfColour(picture, BodyColour(index), kBodyTolerance, from, to);
}

// The pause dims the arena to this share of each colour.
const float kPauseShade = 105.f / 255.f;

sf::Color Shaded(sf::Color colour, float shade) {
    const auto channel = [shade](sf::Uint8 c) { return static_cast<sf::Uint8>(static_cast<float>(c) * shade); };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

std::optional<sf::Vector2f> PausedPlayerCentre(const WindowPicture& picture, int index, sf::Vector2i from,
                                               sf::Vector2i to) {
    return CentreOfColour(picture, Shaded(BodyColour(index), kPauseShade),
                          static_cast<int>(kBodyTolerance * kPauseShade), from, to);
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

// The shipped map with its turrets taken out.
void WithoutSpawners(const TempGameTree& tree) {
    const fs::path map = tree.root() / "assets/Maps/topdowntest01.tmx";
    std::string text = ReadWholeFile(map);
    int removed = 0;
    for (auto at = text.find("type=\"Spawner\""); at != std::string::npos; at = text.find("type=\"Spawner\"")) {
        const auto start = text.rfind("<object", at);
        const auto close = text.find('>', at);
        const auto end = text[close - 1] == '/' ? close + 1 : text.find("</object>", at) + std::string("</object>").size();
        text.erase(start, end - start);
        ++removed;
    }
    EXPECT_GT(removed, 0) << "the map has no spawners to take out";
    tree.WriteFile("assets/Maps/topdowntest01.tmx", text);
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

// Whether a player stands still: where it is now is where it was at least kStillFrames frames
// ago. Screenshots can come faster than a busy game's frames, so frames are counted by the
// game's frame probe.
class Stillness {
public:
    static constexpr long kStillFrames = 10;

    // A player held against a wall rocks by a few pixels as it is pushed out frame after frame.
    explicit Stillness(const PlayedGame& played, float tolerance = 1.5f) : played(played), tolerance(tolerance) {}

    // Takes another look with `locate`; true once the player has stood still long enough.
    bool Look(const std::function<std::optional<sf::Vector2f>(const WindowPicture&)>& locate) {
        const long framesBefore = played.Frames();
        now = locate(WindowPicture(played.session));
        const long framesAfter = played.Frames();
        if (!now) {
            samples.clear();
            return false;
        }
        for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
            if (framesBefore - sample->frames >= kStillFrames) {
                const sf::Vector2f moved = *now - sample->place;
                samples.push_back({framesAfter, *now});
                return std::abs(moved.x) < tolerance && std::abs(moved.y) < tolerance;
            }
        }
        samples.push_back({framesAfter, *now});
        return false;
    }

    std::optional<sf::Vector2f> now;

private:
    struct Sample {
        long frames;
        sf::Vector2f place;
    };
    const PlayedGame& played;
    float tolerance;
    std::vector<Sample> samples;
};

// Waits until player 1 stands still inside the box; where it stands.
std::optional<sf::Vector2f> WaitForRest(const PlayedGame& played, sf::Vector2i from, sf::Vector2i to,
                                        bool paused = false) {
    Stillness stillness(played);
    const auto locate = [&](const WindowPicture& p) {
        return paused ? PausedPlayerCentre(p, 0, from, to) : PlayerCentre(p, 0, from, to);
    };
    const bool still = WaitUntil([&] { return stillness.Look(locate); }, PlayedGame::kTimeout);
    return still ? stillness.now : std::nullopt;
}

// How far a pushed player's edge may come to or into a wall: a player walking into a wall sinks
// into it by up to one frame's walk before the physics pass pushes it out again, frame after
// frame (about ten pixels at 60 frames a second, more on a starved machine), and its centre
// never enters. A wall that did not stop players would let them through by their whole size.
const float kReach = kPlayerSize / 2.f;
const long kPushFrames = 30;

// Holds a movement key until `reached` holds for the player `locate` finds, and then for
// kPushFrames frames more; where the player stands then.
std::optional<sf::Vector2f> PushAgainstWall(const PlayedGame& played, const std::string& key,
                                            const std::function<std::optional<sf::Vector2f>(const WindowPicture&)>& locate,
                                            const std::function<bool(sf::Vector2f)>& reached) {
    std::optional<long> reachedAtFrame;
    std::optional<sf::Vector2f> place;
    const bool pushed = played.HoldUntil(key, [&] {
        const long frames = played.Frames();
        place = locate(WindowPicture(played.session));
        if (place && !reachedAtFrame && reached(*place)) {
            reachedAtFrame = frames;
        }
        return reachedAtFrame && place && frames - *reachedAtFrame >= kPushFrames;
    });
    return pushed ? place : std::nullopt;
}

// Holds player 1's down key, taps another while it is down, lets both go; how far player 1 went.
float DownwardRun(const PlayedGame& played, const std::string& tappedKey, const std::string& tappedName) {
    const sf::Vector2i from(560, 200);
    const sf::Vector2i to(880, 1079);
    const auto before = WaitForRest(played, from, to);
    EXPECT_TRUE(before);
    // S goes up as soon as the tapped key's press is seen, so that a walk stays well short of the wall.
    EXPECT_TRUE(played.PressSeen("s", "S"));
    EXPECT_TRUE(played.PressSeen(tappedKey, tappedName));
    played.session.Run("xdotool keyup s");
    EXPECT_TRUE(played.ReleaseSeen(tappedKey, tappedName));
    const auto after = WaitForRest(played, from, to);
    EXPECT_TRUE(after);
    if (!before || !after) {
        return 0.f;
    }
    const sf::Vector2f travel = *after - *before;
    return std::sqrt(travel.x * travel.x + travel.y * travel.y);
}

}  // namespace

TEST(PlayedGame, PlayersMoveWithTheirOwnKeysStopAtBlockersAndADashGoesFurther) {
    // Without turrets nobody is hit while the moves are measured, however slow the machine.
    PlayedGame played(Settings(), WithoutSpawners);
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 1); },
                                      picture));
    picture->Save("tandrel-moves-before.png");

    // Player 1 walks left into the crate at x 280 to 360, player 2 down into the wall at y = 1040,
    // and each goes on pushing for a while. A player that was not stopped would be far beyond.
    const float startOne = static_cast<float>(kPlayerStarts[0].x + kPlayerSize / 2);
    const float crateRight = 360.f;
    const auto one = PushAgainstWall(played, "a", [](const WindowPicture& p) {
        return PlayerCentre(p, 0, {200, 236}, {800, 324});
    }, [&](sf::Vector2f centre) { return centre.x - kPlayerSize / 2 < crateRight + kReach; });
    ASSERT_TRUE(one) << "player 1 did not walk left to the crate";
    EXPECT_LT(one->x, startOne - 100.f);
    EXPECT_GE(one->x - kPlayerSize / 2, crateRight - kReach) << "player 1 went into the crate";

    const float startTwo = static_cast<float>(kPlayerStarts[1].y + kPlayerSize / 2);
    const float wallTop = 1040.f;
    const auto two = PushAgainstWall(played, "Down", [](const WindowPicture& p) {
        return PlayerCentre(p, 1, {1100, 700}, {1300, 1079});
    }, [&](sf::Vector2f centre) { return centre.y + kPlayerSize / 2 > wallTop - kReach; });
    ASSERT_TRUE(two) << "player 2 did not walk down to the wall";
    EXPECT_GT(two->y, startTwo + 100.f);
    EXPECT_LE(two->y + kPlayerSize / 2, wallTop + kReach) << "player 2 went into the wall";
    WindowPicture(played.session).Save("tandrel-moves-after.png");

    // The same key presses from player 1's start, once with player 2's dash (player 2 stands still,
    // so it does nothing) and once with player 1's own. A dash alone carries a player some 250 pixels.
    const auto runFromTheStart = [&](const std::string& key, const std::string& name) {
        // Space twice: back to the menu, and play again from the starts.
        const bool inMenu = played.TapSpace() && played.WaitForPicture(MenuShown, picture);
        EXPECT_TRUE(inMenu) << "Space did not bring the menu back";
        const bool inPlay = inMenu && played.TapSpace() &&
                            played.WaitForPicture([](const WindowPicture& p) { return PlayShown(p); }, picture);
        EXPECT_TRUE(inPlay) << "Space did not start play again";
        return inPlay ? DownwardRun(played, key, name) : 0.f;
    };
    const float walked = runFromTheStart("Shift_R", "RShift");
    const float dashed = runFromTheStart("e", "E");
    EXPECT_GT(walked, 0.f);
    EXPECT_GT(dashed, walked + 120.f) << "walked " << walked << ", dashed " << dashed;

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    ExitedCleanly(played);
}

namespace {

const sf::Vector2i kOptionsButtonCentre(960, 698);
const sf::Vector2i kBackButtonCentre(960, 998);
// Player 1's "right" cell on the options screen: its frame's left edge, and its middle.
const sf::Vector2i kRightCellFrame(1066, 240);
const sf::Vector2i kRightCellCentre(1160, 240);
const sf::Color& kCellFrame = TextButton::kRim;
const sf::Color& kWaitingCellFrame = TextButton::kHighlight;

// Holds `key` in play until player 1 has gone at least 100 pixels right of its start.
bool PlayerOneWalksRightOn(PlayedGame& played, const std::string& key) {
    const float start = static_cast<float>(kPlayerStarts[0].x + kPlayerSize / 2);
    std::unique_ptr<WindowPicture> last;
    const bool walked = played.HoldUntil(key, [&] {
        last = std::make_unique<WindowPicture>(played.session);
        // Looked for right of the start, where the ring marking it would pull the box back.
        const auto centre = PlayerCentre(*last, 0, {kPlayerStarts[0].x + kPlayerSize + 8, 236}, {1400, 324});
        return centre && centre->x > start + 100.f;
    });
    if (!walked && last) {
        last->Save("tandrel-player-one-did-not-walk-right.png");
    }
    return walked;
}

void StartPlayWithSpace(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return PlayShown(p) && PlayerAtStart(p, 0); },
                                      picture))
        << "play did not begin";
}

}  // namespace

TEST(PlayedGame, AKeyReboundOnTheOptionsScreenMovesThePlayerAtOnceAndAfterARestart) {
    std::string saved;
    {
        PlayedGame played(Settings());
        std::unique_ptr<WindowPicture> picture;
        StartToMenu(played, picture);

        ASSERT_TRUE(played.Click(kOptionsButtonCentre.x, kOptionsButtonCentre.y));
        ASSERT_TRUE(played.WaitForPicture(
            [](const WindowPicture& p) { return Near(p.At(kRightCellFrame), kCellFrame, 8); }, picture))
            << "the options screen did not show its key grid";
        ASSERT_TRUE(played.Click(kRightCellCentre.x, kRightCellCentre.y));
        ASSERT_TRUE(played.WaitForPicture(
            [](const WindowPicture& p) { return Near(p.At(kRightCellFrame), kWaitingCellFrame, 8); }, picture))
            << "the cell does not wait for a key";
        // Taken, the cell stops waiting (its frame is then the hovered one, under the mouse).
        ASSERT_TRUE(played.HoldUntil("h", [&] {
            return !Near(WindowPicture(played.session).At(kRightCellFrame), kWaitingCellFrame, 8);
        })) << "H was not taken";
        ASSERT_TRUE(played.Click(kBackButtonCentre.x, kBackButtonCentre.y));
        ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "back did not bring the menu";

        StartPlayWithSpace(played, picture);
        EXPECT_TRUE(PlayerOneWalksRightOn(played, "h")) << "H does not move player 1";
        ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
        ASSERT_TRUE(ExitedCleanly(played));
        saved = ReadWholeFile(played.tree.root() / "config" / "settings.txt");
    }
    const auto lines = LinesOf(saved);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "player1.right = H"), 1) << saved;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "player1.right = D"), 0) << saved;
    const auto shippedLines = LinesOf(Settings());
    EXPECT_EQ(lines.size(), shippedLines.size()) << "no line lost or added";
    for (std::size_t i = 0; i < std::min(lines.size(), shippedLines.size()); ++i) {
        if (shippedLines[i] != "player1.right = D") {
            EXPECT_EQ(lines[i], shippedLines[i]) << "line " << i + 1;
        }
    }

    PlayedGame again(saved);
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(again, picture);
    StartPlayWithSpace(again, picture);
    EXPECT_TRUE(PlayerOneWalksRightOn(again, "h")) << "H no longer moves player 1 after a restart";
    ASSERT_TRUE(again.HoldUntil("Escape", [&] { return !again.game->Running(); }));
    EXPECT_TRUE(ExitedCleanly(again));
}

TEST(PlayedGame, WhenTheSpawnersHaveHitEveryPlayerTheMenuComesBackAndTheNextPlayStartsAfresh) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    ASSERT_TRUE(played.TapSpace());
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

    ASSERT_TRUE(played.TapSpace());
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
                ASSERT_TRUE(played.TapSpace());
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
        ASSERT_TRUE(played.TapSpace());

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

// The size of the window titled "Tandrel", as the window manager left it.
sf::Vector2i WindowSize(const XSession& session) {
    std::istringstream geometry(
        session.Output("xdotool search --onlyvisible --name '^Tandrel$' getwindowgeometry --shell"));
    sf::Vector2i size;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0) size.x = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) size.y = std::stoi(line.substr(7));
    }
    return size;
}

// Where a point of the 1920 x 1080 field shows in a window of `window` pixels when
// the field is fitted into it whole, centred, with its aspect kept.
sf::Vector2i Fitted(sf::Vector2i window, sf::Vector2f world) {
    const float scale = std::min(static_cast<float>(window.x) / 1920.f, static_cast<float>(window.y) / 1080.f);
    const sf::Vector2f offset((static_cast<float>(window.x) - 1920.f * scale) / 2.f,
                              (static_cast<float>(window.y) - 1080.f * scale) / 2.f);
    return {static_cast<int>(offset.x + world.x * scale), static_cast<int>(offset.y + world.y * scale)};
}

bool IsBlack(sf::Color colour) {
    return Near(colour, sf::Color::Black, 8);
}

struct ScaledWindow {
    const char* what;
    int width;
    int height;
};

}  // namespace

TEST(PlayedGame, AScaledWindowShowsTheWholeArenaAndThePlayButtonsPictureStartsPlay) {
    const std::vector<ScaledWindow> windows = {{"half the field", 960, 540}, {"taller than the field", 1280, 1024}};
    for (const auto& size : windows) {
        SCOPED_TRACE(size.what);
        PlayedGame played(ShippedSettingsWith({{"fullscreen", "FALSE"},
                                               {"width", std::to_string(size.width)},
                                               {"height", std::to_string(size.height)},
                                               {"scale", "TRUE"}}));
        ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
        // Read again at every try: the window manager may still change the window's size after it
        // first shows, and the game then fits the field anew.
        sf::Vector2i window = WindowSize(played.session);
        const auto at = [&](float x, float y) { return Fitted(window, {x, y}); };
        // Some of a player's colour near where the fitted field puts the middle of its start.
        const auto playerShown = [&](const WindowPicture& p, int index) {
            const float half = kPlayerSize / 2.f;
            const sf::Vector2i middle = at(kPlayerStarts[index].x + half, kPlayerStarts[index].y + half);
            const sf::Color body = BodyColour(index);
            return p.AnyIn(middle - sf::Vector2i(12, 12), {24, 24}, [body](sf::Color c) { return Near(c, body, 40); });
        };
        // The map's corners (two tiles each way, 80 x 80) show something of the arena, not the
        // black around it.
        const float kCorner = 80.f;
        const std::vector<sf::Vector2f> corners = {{0.f, 0.f}, {1920.f - kCorner, 0.f}, {0.f, 1080.f - kCorner},
                                                   {1920.f - kCorner, 1080.f - kCorner}};
        const auto cornerShown = [&](const WindowPicture& p, sf::Vector2f corner) {
            const sf::Vector2i from = at(corner.x, corner.y);
            const sf::Vector2i to = at(corner.x + kCorner, corner.y + kCorner);
            return p.AnyIn(from, to - from, [](sf::Color c) { return !IsBlack(c); });
        };
        // A screen read may catch the window while a frame is still being copied into it, so
        // the whole arena is waited for, not taken from the first picture that shows play.
        const auto wholeArenaInPlay = [&](const WindowPicture& p) {
            return playerShown(p, 0) && playerShown(p, 1) &&
                   std::all_of(corners.begin(), corners.end(), [&](sf::Vector2f c) { return cornerShown(p, c); });
        };

        // The menu may take a moment to come up: click the play button's picture until play shows.
        std::unique_ptr<WindowPicture> picture;
        const bool shown = WaitUntil(
            [&] {
                window = WindowSize(played.session);
                const sf::Vector2i play = at(kPlayButtonCentre.x, kPlayButtonCentre.y);
                played.Click(play.x, play.y);
                return played.WaitForPicture(wholeArenaInPlay, picture, std::chrono::seconds(2));
            },
            PlayedGame::kTimeout);
        ASSERT_TRUE(picture) << "no picture of the window";
        for (const sf::Vector2f corner : corners) {
            EXPECT_TRUE(shown || cornerShown(*picture, corner))
                << "the map's corner at " << corner.x << ", " << corner.y << " is not on screen";
        }
        ASSERT_TRUE(shown) << "play did not show both players where the fitted field puts them, and the whole "
                           << "arena, in a window of " << window.x << " x " << window.y
                           << (picture->Save("tandrel-scaled-failed.png"), "");
        picture->Save(std::string("tandrel-scaled-") + std::to_string(size.width) + ".png");

        // Where the window is taller than the field, black bars above and below it: rows near
        // the window's top and bottom show nothing of the arena (40 clears any title bar the
        // window manager's origin may include; the bars are 152 pixels high).
        if (at(0.f, 0.f).y > 100) {
            const auto blackRow = [&](int y) {
                // Inset from the sides, where the window manager draws its border.
                return !picture->AnyOnRow(y, 4, window.x - 5, [](sf::Color c) { return !IsBlack(c); });
            };
            EXPECT_TRUE(blackRow(40)) << "a bar above the field";
            EXPECT_TRUE(blackRow(window.y - 5)) << "a bar below the field";
        }
        ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
        EXPECT_TRUE(ExitedCleanly(played));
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
    // A line the log holds besides (its start, after the time stamp).
    std::string alsoLogged = "";
};

// "{root}" in `text` becomes the tree's absolute path, as the game names it.
std::string InTree(std::string text, const TempGameTree& tree) {
    const std::string kRoot = "{root}";
    for (auto at = text.find(kRoot); at != std::string::npos; at = text.find(kRoot)) {
        text.replace(at, kRoot.size(), fs::canonical(tree.root()).string());
    }
    return text;
}

std::vector<BadInput> BadInputs() {
    const auto remove = [](const std::string& file) {
        return [file](const TempGameTree& tree) { fs::remove(tree.root() / "assets" / file); };
    };
    return {
        {"no settings file", std::nullopt, {},
         "[ERROR][SettingsFile]Couldn't read the settings file {root}/config/settings.txt: No such file or directory",
         true, {"Error: Unable to open settings file \"{root}/config/settings.txt\" for reading!"}},
        {"a misspelt binding", Changes{{"player1.up", std::nullopt}, {"plyer1.up", "W"}}, {},
         "[ERROR][SettingsManager]Missing key binding player1.up", true, {},
         "[WARNING][SettingsManager]Unknown setting \"plyer1.up\" on line "},
        {"a width in scientific notation", Changes{{"width", "1e3"}}, {},
         "[ERROR][SettingsManager]The setting width = \"1e3\" is refused: the window's width must be a whole number "
         "of pixels from 1 to 16384", true, {}},
        {"a negative volume", Changes{{"volume", "-3"}}, {},
         "[WARNING][SettingsManager]The setting volume = \"-3\" is out of range: the music's volume goes from 0 to "
         "100; 0 is used", false, {}},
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
        const std::string logged = InTree(input.logged, played.tree);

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
                EXPECT_NE(std::find(errors.begin(), errors.end(), InTree(line, played.tree)), errors.end())
                    << line << "\n" << played.Errors();
            }
            ASSERT_FALSE(errors.empty());
            // The reason is the first logged error's message, and the log is named by its absolute path.
            const std::string message = logged.substr(logged.find(']', logged.find(']') + 1) + 1);
            EXPECT_EQ(errors.back().rfind(kCouldNotStart + message, 0), 0u) << errors.back();
            const std::string logPath = (played.tree.root() / "logs" / "Release.log").string();
            EXPECT_NE(errors.back().find("(the log is " + logPath + ")"), std::string::npos) << errors.back();
            const auto log = played.LogLines();
            ASSERT_FALSE(log.empty());
            EXPECT_TRUE(HasLineStartingWith({log.back()}, "[ERROR]")) << played.Log();
            EXPECT_FALSE(HasLineEndingWith(log, kShutdown));
        }
        EXPECT_TRUE(HasLineStartingWith(played.LogLines(), logged)) << played.Log();
        if (!input.alsoLogged.empty()) {
            EXPECT_TRUE(HasLineStartingWith(played.LogLines(), input.alsoLogged)) << played.Log();
        }
        EXPECT_EQ(input.settings ? ReadWholeFile(settingsFile) : std::string(), settings);
        EXPECT_EQ(fs::exists(settingsFile), input.settings.has_value());
    }
}

namespace {

// Player 1's lane down from its start, clear of crates to the wall at the bottom.
const sf::Vector2i kLaneFrom(560, 200);
const sf::Vector2i kLaneTo(880, 1079);
const float kBottomWall = 1040.f;
// A player let go of comes to rest within a few hundred pixels; one still pushed
// runs on down to the wall.
const float kWellAboveTheWall = kBottomWall - kPlayerSize / 2.f - 150.f;

// A pause this high up leaves room to see a run-on: a player let go of glides less than this.
const float kPausedEarlyEnough = kWellAboveTheWall - 300.f;
const int kPauseAttempts = 3;
// Seconds between down and the pause key, at the first try.
const float kHoldBeforePause = 0.15f;
// A move that is more than the picture's rocking.
const float kStep = 2.f;

bool MenuGone(const WindowPicture& picture) {
    return ShareShown(picture, MenuPicture(), {0, 0}, 24) < kGone;
}

bool LoggedTimes(const PlayedGame& played, const std::string& line, long times) {
    return WaitUntil([&] { return played.LogCount(line) >= times; }, PlayedGame::kTimeout);
}

// Puts S down until a frame has seen it pressed, and one more that has walked with it; it stays down.
bool StartHoldingDown(const PlayedGame& played) {
    return played.PressSeen("s", "S") && played.WaitFrames(1);
}

// Lets go of S and waits for a frame that has seen it up.
bool LetGoOfDown(const PlayedGame& played) {
    return played.ReleaseSeen("s", "S");
}

}  // namespace

TEST(PlayedGame, AKeyLetGoInTheMenuOrDuringAPauseNoLongerMovesThePlayerWhenPlayGoesOn) {
    PlayedGame played(Settings({{"players", "1"}}), WithoutSpawners);
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture(PlayShown, picture));

    // Down held into the menu and let go there.
    ASSERT_TRUE(StartHoldingDown(played));
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "Space did not bring the menu back";
    ASSERT_TRUE(LetGoOfDown(played));
    ASSERT_TRUE(played.TapSpace());
    ASSERT_TRUE(played.WaitForPicture(MenuGone, picture)) << "Space did not start play again";
    const auto rested = WaitForRest(played, kLaneFrom, kLaneTo);
    ASSERT_TRUE(rested) << "player 1 never stood still";
    const float startY = static_cast<float>(kPlayerStarts[0].y + kPlayerSize / 2);
    EXPECT_NEAR(rested->y, startY, 10.f) << "player 1 ran off by itself";

    // Down held into a pause and let go there. Down and the pause key go out
    // together, a moment apart, so that player 1 has walked a little, and not
    // yet to the wall, when the pause holds it; a pause that came before any
    // step is tried again with a longer moment.
    float restY = rested->y;
    bool walkedIntoThePause = false;
    for (int attempt = 1; attempt <= kPauseAttempts && !walkedIntoThePause; ++attempt) {
        const std::string moment = std::to_string(kHoldBeforePause * static_cast<float>(attempt));
        ASSERT_EQ(played.session.Run("xdotool keydown s sleep " + moment + " key p"), 0);
        ASSERT_TRUE(LoggedTimes(played, "[INFO][PlayState]Paused", attempt));
        const auto paused = WaitForRest(played, kLaneFrom, kLaneTo, true);
        ASSERT_TRUE(paused) << "player 1 is not in the pause's picture";
        ASSERT_LT(paused->y, kPausedEarlyEnough) << "the pause came after player 1 had walked too far to tell";
        walkedIntoThePause = paused->y > restY + kStep;
        ASSERT_TRUE(LetGoOfDown(played));
        ASSERT_TRUE(played.Tap("p", "P"));
        ASSERT_TRUE(LoggedTimes(played, "[INFO][PlayState]Resumed", attempt));
        if (!walkedIntoThePause) {
            const auto still = WaitForRest(played, kLaneFrom, kLaneTo);
            ASSERT_TRUE(still) << "player 1 never stood still";
            restY = still->y;
        }
    }
    ASSERT_TRUE(walkedIntoThePause) << "no frame walked player 1 down before the pause";
    const auto afterPause = WaitForRest(played, kLaneFrom, kLaneTo);
    ASSERT_TRUE(afterPause) << "player 1 never stood still";
    EXPECT_LT(afterPause->y, kWellAboveTheWall) << "player 1 ran on to the wall by itself";

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    ExitedCleanly(played);
}

TEST(PlayedGame, ATapShorterThanAFrameStillCounts) {
    // Four frames a second: a tap of a few milliseconds falls between two frames.
    PlayedGame played(Settings({{"fps", "4"}}), WithoutSpawners);
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);

    ASSERT_EQ(played.session.Run("xdotool key space"), 0);
    ASSERT_TRUE(played.WaitForPicture(PlayShown, picture)) << "the tap of Space did not start play";
    const char* const expected[] = {"Paused", "Resumed", "Paused", "Resumed", "Paused"};
    for (int tap = 1; tap <= 5; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap) + " of P");
        ASSERT_EQ(played.session.Run("xdotool key p"), 0);
        ASSERT_TRUE(WaitUntil(
            [&] { return played.LogCount("[INFO][PlayState]Paused") + played.LogCount("[INFO][PlayState]Resumed") == tap; },
            PlayedGame::kTimeout));
        std::string lastSwitch;
        for (const std::string& line : played.LogLines()) {
            if (EndsWith(line, "[INFO][PlayState]Paused") || EndsWith(line, "[INFO][PlayState]Resumed")) {
                lastSwitch = line;
            }
        }
        EXPECT_TRUE(EndsWith(lastSwitch, expected[tap - 1])) << lastSwitch;
    }
    ASSERT_EQ(played.session.Run("xdotool key Escape"), 0);
    EXPECT_TRUE(ExitedCleanly(played));
}

namespace {

// Another program's window, which takes the keyboard focus from the game when activated.
class OtherWindow {
public:
    static constexpr const char* kTitle = "another program";

    explicit OtherWindow(const XSession& session)
        : session(session),
          program({"xmessage", "-title", kTitle, "-geometry", "+0+0", "another program"},
                  {{session.environment()}}) {}

    bool Shown() const { return session.WaitForWindow(kTitle, PlayedGame::kTimeout); }
    bool TakeFocus() const { return Focus(kTitle); }
    bool GiveFocusBackToTheGame() const { return Focus("Tandrel"); }

private:
    bool Focus(const std::string& title) const {
        return WaitUntil(
            [&] {
                session.Run("xdotool search --name '^" + title + "$' windowactivate");
                return session.Output("xdotool getwindowfocus getwindowname") == title + "\n";
            },
            PlayedGame::kTimeout);
    }

    const XSession& session;
    ChildProcess program;
};

bool HoverShown(const WindowPicture& picture, const char* button, sf::Vector2i at) {
    return ShareShown(picture, Button(button), at) > kShown;
}

bool MenuPictureShown(const WindowPicture& picture) {
    return ShareShown(picture, MenuPicture(), {0, 0}, 24) > kShown;
}

}  // namespace

TEST(PlayedGame, KeysTypedInAnotherWindowDoNothingAndOneHeldAsTheFocusComesBackCountsFromItsNextPress) {
    PlayedGame played(Settings(), WithoutSpawners);
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    const OtherWindow other(played.session);
    ASSERT_TRUE(other.Shown());
    ASSERT_TRUE(other.TakeFocus()) << "the other window did not take the focus";

    // Each key is held in the other window until the game has drawn a frame that shows the
    // pointer over a button (the pointer reaches the game whichever window has the focus).
    ASSERT_EQ(played.session.Run("xdotool keydown space"), 0);
    ASSERT_TRUE(played.PointAt(kPlayButtonCentre.x, kPlayButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return HoverShown(p, "PlayButtonHover.png", kPlayButton); }, picture))
        << "no hovered Play button: Space typed in another window started play";
    played.session.Run("xdotool keyup space");
    EXPECT_TRUE(MenuPictureShown(*picture)) << "Space typed in another window started play";

    ASSERT_EQ(played.session.Run("xdotool keydown Escape"), 0);
    ASSERT_TRUE(played.PointAt(kQuitButtonCentre.x, kQuitButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return HoverShown(p, "QuitButtonHover.png", kQuitButton); }, picture))
        << "no hovered Quit button: Escape typed in another window quit the game";
    played.session.Run("xdotool keyup Escape");
    EXPECT_TRUE(played.game->Running()) << "Escape typed in another window quit the game";

    // Space pressed in the other window and still held as the game gets the focus back.
    ASSERT_TRUE(played.PointAt(10, 1070));
    ASSERT_EQ(played.session.Run("xdotool keydown space"), 0);
    ASSERT_TRUE(other.GiveFocusBackToTheGame()) << "the game did not get the focus back";
    ASSERT_TRUE(played.Tap("q", "Q"));
    played.session.Run("xdotool keyup space");
    ASSERT_TRUE(played.Tap("q", "Q"));
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture));
    EXPECT_EQ(played.LogCount("[INFO][InputManager]Pressed key Space"), 0) << "Space held from the other window counted";
    EXPECT_EQ(played.LogCount("[INFO][PlayerController]Player 1 held key Space"), 0)
        << "Space held from the other window counted";

    ASSERT_TRUE(played.TapSpace());
    EXPECT_TRUE(played.WaitForPicture(PlayShown, picture)) << "the next press of Space did not start play";
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    ExitedCleanly(played);
}

namespace {

// On the options screen, in field coordinates: inside player 1's right cell clear of its label,
// the fit toggle's middle, and Keep's middle.
const sf::Vector2f kRightCellFace(1100.f, 232.f);
const sf::Vector2f kScalingToggleCentre(930.f, 890.f);
const sf::Vector2f kKeepCentre(1810.f, 995.f);
// The middle of a pressable plate's face, halfway between its top and foot colours.
const sf::Color kPlateMiddle(82, 90, 106);

}  // namespace

TEST(PlayedGame, TurningScalingOffInASmallWindowKeepsEveryButtonInReachAndFittingComesBackUnlessKept) {
    PlayedGame played(ShippedSettingsWith(
        {{"fullscreen", "FALSE"}, {"width", "1280"}, {"height", "720"}, {"scale", "TRUE"}}));
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    sf::Vector2i window = WindowSize(played.session);
    const auto at = [&](sf::Vector2f field) { return Fitted(window, field); };
    const auto optionsShown = [&](const WindowPicture& p) {
        return p.AnyIn(at(kRightCellFace) - sf::Vector2i(3, 3), {6, 6},
                       [](sf::Color c) { return Near(c, kPlateMiddle, 24); });
    };
    // The menu may take a moment to come up, and the window manager to settle the window's size:
    // click the fitted Options button until the options screen shows.
    const auto openOptions = [&] {
        std::unique_ptr<WindowPicture> picture;
        return WaitUntil(
            [&] {
                window = WindowSize(played.session);
                const sf::Vector2i options = at(sf::Vector2f(kOptionsButtonCentre));
                played.Click(options.x, options.y);
                return played.WaitForPicture(optionsShown, picture, std::chrono::seconds(2));
            },
            PlayedGame::kTimeout);
    };
    const auto click = [&](sf::Vector2f field) {
        const sf::Vector2i point = at(field);
        return played.Click(point.x, point.y);
    };
    const std::string offered = "smaller than the arena: it comes back on unless kept";
    const std::string kept = "[INFO][OptionsState]Fitting the arena kept off";
    const std::string reverted = "[INFO][OptionsState]Fitting the arena back on: turning it off was not kept";
    const auto settingsFile = played.tree.root() / "config" / "settings.txt";

    ASSERT_TRUE(openOptions()) << "the options screen did not show in a window of " << window.x << " x " << window.y;
    ASSERT_TRUE(click(kScalingToggleCentre));
    ASSERT_TRUE(played.LogShows(offered)) << played.Log();
    ASSERT_TRUE(click(kKeepCentre));
    ASSERT_TRUE(played.LogShows(kept)) << "Keep is out of reach:\n" << played.Log();

    // Unscaled now: Back, and the menu's Options button, are still where the fitted field puts them.
    ASSERT_TRUE(click(sf::Vector2f(kBackButtonCentre)));
    std::unique_ptr<WindowPicture> picture;
    ASSERT_TRUE(played.WaitForPicture([&](const WindowPicture& p) { return !optionsShown(p); }, picture))
        << "Back is out of reach";
    EXPECT_TRUE(HasLineEndingWith(LinesOf(ReadWholeFile(settingsFile)), "scale = FALSE")) << "kept off, and saved";
    ASSERT_TRUE(openOptions()) << "the menu's Options button is out of reach";
    EXPECT_EQ(played.LogCount(offered), 1);

    // On, then off again, and left alone: it comes back on by itself.
    ASSERT_TRUE(click(kScalingToggleCentre));
    ASSERT_TRUE(click(kScalingToggleCentre));
    ASSERT_TRUE(WaitUntil([&] { return played.LogCount(offered) == 2; }, PlayedGame::kTimeout)) << played.Log();
    EXPECT_TRUE(played.LogShows(reverted)) << played.Log();
    EXPECT_EQ(played.LogCount(kept), 1);

    ASSERT_TRUE(played.HoldUntilThenRelease("Escape", "Escape",
                                            [&] { return !optionsShown(WindowPicture(played.session)); }));
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_TRUE(ExitedCleanly(played));
    EXPECT_TRUE(HasLineEndingWith(LinesOf(ReadWholeFile(settingsFile)), "scale = TRUE"));
}
