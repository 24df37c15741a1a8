/*
 * Plays a level from start to finish at two depths. One test assembles a tiny level in this
 * process and steps the game with a fixed time step until a bullet hits the player, then checks
 * state, log and objects. The other two launch the built game on an X session, press keys with
 * xdotool and judge it by its log, exit status or screenshots. In those two, the session and file
 * tree must be ready before the process starts, and keys stay down until a poll sees their effect
 * or times out. WindowPicture and WaitForPicture turn screenshots into pixel checks for the last
 * test.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Game.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectFactory.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/GameStateManager.h"
#include "support/CapturedLog.h"
#include "support/Canvas.h"
#include "support/ChildProcess.h"
#include "support/FrameLoopGame.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempGameTree.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/XSession.h"

namespace {

const float kFrame = 1.f / 60.f;
// At kFrame per step this is 10 simulated seconds, a bound that ends the loop if no bullet ever
// hits.
const int kFrameLimit = 600;
const sf::Vector2f kPlayArea(1920.f, 1080.f);
const sf::Vector2f kPlayerPosition(400.f, 600.f);
const sf::Vector2f kPlayerSize(64.f, 64.f);
const sf::Vector2f kBulletSize(16.f, 16.f);
const int kPoolSize = 3;
const int kPlayerLayer = 2;
// Bullet circles sit with their top-left corner on the spawner; this lines the
// bullet's centre up with the player's, 300 pixels above it.
const sf::Vector2f kSpawnerPosition(kPlayerPosition.x + (kPlayerSize.x - kBulletSize.x) / 2.f, 300.f);
const std::chrono::seconds kWindowTimeout(90);
const std::chrono::seconds kLogTimeout(60);
const std::chrono::seconds kExitTimeout(60);

// A player, a spawner on "Line" straight above it about to fire, a small
// bullet pool and a background, as the level builder would make them.
class SmallLevel {
public:
    // Creation order matters: the spawner component is fetched through gameObjects.back(), so it
    // has to be read before the bullet loop adds more objects. The body can use `objects` and
    // `tile` because their member initialisers have already run.
    SmallLevel() {
        GameObjectFactory factory;
        factory.CreateLayer(ObjectTag::Background | ObjectTag::Level, {SpriteAt(*tile, {0.f, 0.f})}, 0);
        factory.CreatePlayer(kPlayerPosition, kPlayerSize, 0, 500.f, kPlayerLayer, SpriteAt(*tile, {0.f, 0.f}));
        // SFML's y axis points down, so {0, 1} leads from the spawner at y 300 towards the player
        // at y 600.
        factory.CreateSpawner(kSpawnerPosition, {0.f, 1.f}, 90.f);
        spawner = objects->gameObjects.back()->GetComponent<SpawnerController>();
        for (int i = 0; i < kPoolSize; ++i) {
            factory.CreateBullet(kBulletSize, kPlayArea, SpriteAt(*tile, {0.f, 0.f}));
        }
        player = objects->players.front();
        // Starts the timer 0.1 s short of its interval, about six steps of kFrame, which leaves
        // most of the frame budget for the bullet's flight.
        spawner->fireTimer = spawner->fireInterval - 0.1f;
    }

    // Start-up's component initialisation, in list order.
    bool Init() const {
        // Stops at the first component whose Init fails, leaving the later ones uninitialised, so
        // a level that returned false must not be played.
        for (const auto& object : objects->gameObjects) {
            for (const auto& component : object->components) {
                if (!component->Init()) {
                    return false;
                }
            }
        }
        return true;
    }

    GameObjectManager* objects = GameObjectManager::Instance();
    std::shared_ptr<sf::Texture> tile = SolidTexture(4, 4, sf::Color::White);
    std::shared_ptr<GameObject> player;
    std::shared_ptr<SpawnerController> spawner;
};

}  // namespace

TEST(PlayedLevel, BulletFromASpawnerTakesTheLastPlayerOutAndTheMenuComesBackInThatFrame) {
    // Comes before the level because SFML textures need an OpenGL context, which on X11 needs a
    // display.
    UsePrivateDisplay();
    const CapturedLog log;
    const ScriptedKeyboard keyboard;
    FrameLoopGame loop;
    BindShippedKeys();
    const SmallLevel level;
    ASSERT_TRUE(level.Init());
    GameStateManager* states = GameStateManager::Instance();
    // The menu is made current by hand and initialised first, so that SwitchState leaves from a
    // real state, as it would in play.
    states->currentState = states->mainMenuState;
    ASSERT_TRUE(states->currentState->Init());
    states->SwitchState("PlayState");
    // Without this check an inactive player would skip the loop, and the assertion after it would
    // pass with no frame played.
    ASSERT_TRUE(level.player->active);

    int frame = 0;
    while (frame < kFrameLimit && level.player->active) {
        loop.game.Update(kFrame);
        ++frame;
        // The state is only checked while the player lives, since the update that takes the player
        // out may already have switched to the menu.
        if (level.player->active) {
            ASSERT_EQ(states->GetCurrentStateName(), "PlayState") << "frame " << frame;
        }
    }

    ASSERT_FALSE(level.player->active) << "no hit in " << kFrameLimit << " frames";
    // No update runs between the hit and this check, so the menu must have come back within the
    // same frame.
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    const auto lines = log.Lines();
    // Either order is accepted, so the test doesn't depend on which body the collision names
    // first.
    EXPECT_TRUE(HasLineEndingWith(lines, "[INFO][RigidBodyComponent]Collision between Player and Bullet") ||
                HasLineEndingWith(lines, "[INFO][RigidBodyComponent]Collision between Bullet and Player"))
        << "after " << frame << " frames";
    EXPECT_EQ(level.objects->nextBullet, 1u) << "one volley of one bullet";
    for (const auto& object : level.objects->gameObjects) {
        SCOPED_TRACE(object->name);
        EXPECT_FALSE(object->active);
    }
}

TEST(PlayedLevel, TheShippedGamePlaysWithTheKeyboardAndQuitsOnEscape) {
    XSession session(true);
    TempGameTree tree;
    tree.CopyShippedSettings();
    tree.LinkShippedAssets();
    const std::string errorsPath = (tree.root() / "stderr.txt").string();
    // The null driver makes OpenAL Soft run without a sound device.
    ChildProcess game({TANDREL_BINARY}, {{session.environment(), "ALSOFT_DRIVERS=null"}, "/dev/null", errorsPath});
    ASSERT_TRUE(session.WaitForWindow("Tandrel", kWindowTimeout)) << tree.ReadLog();
    // Reads the log afresh on each poll and gives false once kLogTimeout has passed.
    const auto logShows = [&](const std::string& end) {
        return WaitUntil([&] { return HasLineEndingWith(LinesOf(tree.ReadLog()), end); }, kLogTimeout);
    };

    // Each key stays down until the log shows a frame saw it held.
    ASSERT_EQ(session.Run("xdotool keydown space"), 0);
    // The result is kept rather than asserted at once, because a failed ASSERT leaves the test and
    // the key would stay down.
    const bool spaceSeen = logShows("[INFO][PlayerController]Player 1 held key Space");
    ASSERT_EQ(session.Run("xdotool keyup space"), 0);
    ASSERT_TRUE(spaceSeen) << tree.ReadLog();
    ASSERT_EQ(session.Run("xdotool keydown d"), 0);
    const bool dSeen = logShows("[INFO][PlayerController]Player 1 held key D");
    ASSERT_EQ(session.Run("xdotool keyup d"), 0);
    ASSERT_TRUE(dSeen) << tree.ReadLog();
    ASSERT_EQ(session.Run("xdotool keydown Escape"), 0);
    const auto status = game.WaitForExit(kExitTimeout);
    session.Run("xdotool keyup Escape");

    EXPECT_EQ(status, 0);
    const auto lines = LinesOf(tree.ReadLog());
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(EndsWith(lines.back(), "[INFO][Game]Shutdown")) << tree.ReadLog();
}

namespace {

// Where the game window's contents start on the screen.
sf::Vector2i WindowOrigin(const XSession& session) {
    std::istringstream geometry(
        session.Output("xdotool search --onlyvisible --name '^Tandrel$' getwindowgeometry --shell"));
    sf::Vector2i origin;
    for (std::string line; std::getline(geometry, line);) {
        // rfind with position 0 is a starts-with test: "X=480" gives 480. If no such line is
        // printed, the coordinate stays 0.
        if (line.rfind("X=", 0) == 0) origin.x = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) origin.y = std::stoi(line.substr(2));
    }
    return origin;
}

bool IsRed(sf::Color color) {
    // The channels are promoted to int, so adding 60 can't wrap at 255. Red must lead both others
    // by more than 60: (200, 130, 100) passes, (200, 140, 100) does not.
    return color.r > color.g + 60 && color.r > color.b + 60;
}

// The game window as the screen shows it now, read in world pixels.
class WindowPicture {
public:
    explicit WindowPicture(const XSession& session) : origin(WindowOrigin(session)) { session.Screenshot(screen); }

    sf::Color At(sf::Vector2i world) const {
        const sf::Vector2i pixel = origin + world;
        const sf::Vector2u size = screen.getSize();
        // sf::Image::getPixel does no bounds check of its own. Transparent has zero alpha, so a
        // point off the screen counts neither as red nor as equal to Black.
        if (pixel.x < 0 || pixel.y < 0 || pixel.x >= static_cast<int>(size.x) || pixel.y >= static_cast<int>(size.y)) {
            return sf::Color::Transparent;
        }
        return screen.getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y));
    }

    // Whether a red pixel lies on row y from x = `from` to x = `to`.
    bool RedOnRow(int y, int from, int to) const {
        // Both ends are included, and a range with `from` beyond `to` gives false.
        for (int x = from; x <= to; ++x) {
            if (IsRed(At({x, y}))) {
                return true;
            }
        }
        return false;
    }

    void Save(const std::string& name) const { screen.saveToFile(::testing::TempDir() + name); }

private:
    sf::Vector2i origin;
    sf::Image screen;
};

// Keeps looking at the screen until `shows` holds for it; the last picture stays in `picture`.
bool WaitForPicture(const XSession& session, const std::function<bool(const WindowPicture&)>& shows,
                    std::unique_ptr<WindowPicture>& picture) {
    return WaitUntil(
        [&] {
            // Stored before it is tested, so after a timeout the caller can still save the picture
            // that failed.
            picture = std::make_unique<WindowPicture>(session);
            return shows(*picture);
        },
        kLogTimeout);
}

}  // namespace

TEST(PlayedLevel, TheShippedArenaAppearsOnSpaceAndPlayerOneWalksRightOnScreen) {
    XSession session(true);
    TempGameTree tree;
    tree.LinkShippedAssets();
    // A window smaller than the screen keeps all of it in view inside the window manager's frame.
    const int windowWidth = 960;
    std::string settings;
    // Replaces whole lines by their prefix and passes the others through unchanged. The result
    // must be written before the game is launched.
    for (std::string line : LinesOf(ReadWholeFile(std::string(TANDREL_SOURCE_DIR) + "/config/settings.txt"))) {
        if (line.rfind("width", 0) == 0) line = "width = " + std::to_string(windowWidth);
        if (line.rfind("height", 0) == 0) line = "height = 540";
        // World pixels are window pixels here.
        if (line.rfind("scale", 0) == 0) line = "scale = FALSE";
        settings += line + "\n";
    }
    tree.WriteFile("config/settings.txt", settings);
    ChildProcess game({TANDREL_BINARY}, {{session.environment(), "ALSOFT_DRIVERS=null"}});
    ASSERT_TRUE(session.WaitForWindow("Tandrel", kWindowTimeout)) << tree.ReadLog();
    // Player 1's avatar is 64 pixels wide with its top-left corner at (688, 248); this is red body.
    const sf::Vector2i playerOneBody(688 + 16, 248 + 32);
    // The body point is (704, 280), so this is (824, 280), 72 pixels past the avatar's right edge
    // at x 752.
    const sf::Vector2i floorToTheRight = playerOneBody + sf::Vector2i(120, 0);
    // 760, which is 8 pixels clear of that edge, so the avatar at its start can't count as having
    // walked.
    const int beyondTheStart = 688 + 64 + 8;
    std::unique_ptr<WindowPicture> picture;

    // The main menu shows no level object.
    ASSERT_TRUE(WaitForPicture(
        session, [&](const WindowPicture& p) { return p.At(playerOneBody) == sf::Color::Black; }, picture));
    EXPECT_EQ(picture->At(floorToTheRight), sf::Color::Black);

    ASSERT_EQ(session.Run("xdotool keydown space"), 0);
    const bool arenaShown =
        WaitForPicture(session, [&](const WindowPicture& p) { return IsRed(p.At(playerOneBody)); }, picture);
    session.Run("xdotool keyup space");
    // Saved before the assertion so that a failed run leaves its picture behind too.
    picture->Save("tandrel-arena-in-play.png");
    ASSERT_TRUE(arenaShown) << "player 1 is not drawn at its start";
    EXPECT_FALSE(IsRed(picture->At(floorToTheRight)));
    EXPECT_NE(picture->At(floorToTheRight), sf::Color::Black) << "the floor is drawn";

    // D stays down until player 1 has left its start for the right.
    ASSERT_EQ(session.Run("xdotool keydown d"), 0);
    const bool walked = WaitForPicture(
        session,
        [&](const WindowPicture& p) {
            // Both halves are needed: red gone from the start alone could mean the avatar
            // vanished, and red further right alone could be a avatar that still covers its start.
            return !IsRed(p.At(playerOneBody)) && p.RedOnRow(playerOneBody.y, beyondTheStart, windowWidth - 1);
        },
        picture);
    session.Run("xdotool keyup d");
    picture->Save("tandrel-player-one-walked.png");
    EXPECT_TRUE(walked) << "player 1 did not walk right";

    ASSERT_EQ(session.Run("xdotool keydown Escape"), 0);
    EXPECT_EQ(game.WaitForExit(kExitTimeout), 0);
    session.Run("xdotool keyup Escape");
}
