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

#include "app/Game.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/ArenaChooser.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "support/Canvas.h"
#include "support/CapturedLog.h"
#include "support/ChildProcess.h"
#include "support/MenuReady.h"
#include "support/PlayedGame.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/SettingsText.h"
#include "support/TempGameTree.h"
#include "support/TestGame.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"
#include "support/XSession.h"
#include "world/GameObjectFactory.h"

namespace {

const float kFrame = 1.f / 60.f;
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
    SmallLevel() {
        GameObjectFactory factory;
        factory.CreateLayer(ObjectTag::Background | ObjectTag::Level, {SpriteAt(*tile, {0.f, 0.f})}, 0);
        factory.CreatePlayer(kPlayerPosition, kPlayerSize, 0, 500.f, kPlayerLayer, SpriteAt(*tile, {0.f, 0.f}));
        factory.CreateSpawner(kSpawnerPosition, {0.f, 1.f}, 90.f);
        spawner = objects->gameObjects.back()->GetComponent<SpawnerController>();
        for (int i = 0; i < kPoolSize; ++i) {
            factory.CreateBullet(kBulletSize, kPlayArea, SpriteAt(*tile, {0.f, 0.f}));
        }
        player = objects->players.front();
        spawner->fireTimer = spawner->fireInterval - 0.1f;
    }

    // Start-up's component initialisation, in list order.
    bool Init(Game& game) const {
        return game.InitComponents();
    }

    GameObjectManager* objects = GameObjectManager::Instance();
    std::shared_ptr<sf::Texture> tile = SolidTexture(4, 4, sf::Color::White);
    std::shared_ptr<GameObject> player;
    std::shared_ptr<SpawnerController> spawner;
};

}  // namespace

TEST(PlayedLevel, BulletFromASpawnerTakesTheLastPlayerOutAndTheMenuComesBackInThatFrame) {
    UsePrivateDisplay();
    PrepareMainMenu();
    const CapturedLog log;
    const ScriptedKeyboard keyboard;
    TestGame loop;
    BindShippedKeys();
    const SmallLevel level;
    ASSERT_TRUE(level.Init(loop.game));
    GameStateManager* states = GameStateManager::Instance();
    ASSERT_TRUE(states->Enter(Screen::kMainMenu));
    states->SwitchState(Screen::kPlay);
    ASSERT_TRUE(level.player->active);

    int frame = 0;
    while (frame < kFrameLimit && level.player->active) {
        loop.game.Update(kFrame);
        ++frame;
        if (level.player->active) {
            ASSERT_EQ(states->GetCurrentStateName(), "PlayState") << "frame " << frame;
        }
    }

    ASSERT_FALSE(level.player->active) << "no hit in " << kFrameLimit << " frames";
    EXPECT_EQ(states->GetCurrentStateName(), "MainMenuState");
    const auto lines = log.Lines();
    // The player was built before the pool, so its body comes first in the
    // physics list and the report is made on it.
    EXPECT_TRUE(HasLineEndingWith(lines, "[INFO][RigidBodyComponent]Collision between Player and Bullet"))
        << "after " << frame << " frames";
    EXPECT_FALSE(HasLineEndingWith(lines, "[INFO][RigidBodyComponent]Collision between Bullet and Player"));
    EXPECT_EQ(level.objects->nextBullet, 1u) << "one volley of one bullet";
    for (const auto& object : level.objects->gameObjects) {
        SCOPED_TRACE(object->name);
        EXPECT_FALSE(object->active);
    }
}

TEST(PlayedLevel, TheShippedGamePlaysWithTheKeyboardAndQuitsOnEscape) {
    XSession session(true);
    TempGameTree tree;
    // World pixels are window pixels here, whatever size the window manager leaves the window.
    tree.WriteFile("config/settings.txt", ShippedSettingsWith({{"scale", "FALSE"}}));
    tree.LinkShippedAssets();
    const std::string errorsPath = (tree.root() / "stderr.txt").string();
    ChildProcess game({TANDREL_BINARY}, {{session.environment(), "ALSOFT_DRIVERS=null"}, "/dev/null", errorsPath});
    ASSERT_TRUE(session.WaitForWindow("Tandrel", kWindowTimeout)) << tree.ReadLog();
    ASSERT_TRUE(session.WaitForFocus("Tandrel", kWindowTimeout));
    const auto logShows = [&](const std::string& end) {
        return WaitUntil([&] { return HasLineEndingWith(LinesOf(tree.ReadLog()), end); }, kLogTimeout);
    };

    // Player 1's avatar is 64 pixels wide with its top-left corner at (688, 248); this is red body.
    const sf::Vector2i playerOneBody(688 + 16, 248 + 32);
    const int beyondTheStart = 688 + 64 + 8;
    const sf::Color menuAtPlayerOne =
        ShippedImage("Screens/Mainscreen.png").getPixel(playerOneBody.x, playerOneBody.y);
    std::unique_ptr<WindowPicture> picture;

    // Each key stays down until a frame has seen it pressed and the screen shows what it did:
    // presses are logged in every state, so only the picture shows that play began.
    ASSERT_EQ(session.Run("xdotool keydown space"), 0);
    const bool spaceSeen = logShows("[INFO][InputManager]Pressed key Space");
    const bool playShown =
        WaitForPicture(session, [&](const WindowPicture& p) {
            return IsRed(p.At(playerOneBody)) && !Near(p.At(playerOneBody), menuAtPlayerOne, 12);
        }, picture, kLogTimeout);
    ASSERT_EQ(session.Run("xdotool keyup space"), 0);
    ASSERT_TRUE(spaceSeen) << tree.ReadLog();
    ASSERT_TRUE(playShown) << "play did not begin: player 1 is not at its start";
    ASSERT_EQ(session.Run("xdotool keydown d"), 0);
    const bool dSeen = logShows("[INFO][InputManager]Pressed key D");
    const bool walked = WaitForPicture(
        session,
        [&](const WindowPicture& p) {
            return !IsRed(p.At(playerOneBody)) && p.AnyOnRow(playerOneBody.y, beyondTheStart, 1200, IsRed);
        },
        picture, kLogTimeout);
    ASSERT_EQ(session.Run("xdotool keyup d"), 0);
    ASSERT_TRUE(dSeen) << tree.ReadLog();
    EXPECT_TRUE(walked) << "player 1 did not move right";
    ASSERT_EQ(session.Run("xdotool keydown Escape"), 0);
    const auto status = game.WaitForExit(kExitTimeout);
    session.Run("xdotool keyup Escape");

    EXPECT_EQ(status, 0);
    const auto lines = LinesOf(tree.ReadLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(EndsWith(lines.back(), "[INFO][Game]Shutdown")) << tree.ReadLog();
}

TEST(PlayedLevel, TheShippedArenaAppearsOnSpaceAndPlayerOneWalksRightOnScreen) {
    XSession session(true);
    TempGameTree tree;
    tree.LinkShippedAssets();
    // A window smaller than the screen keeps all of it in view inside the window manager's frame.
    const int windowWidth = 960;
    std::string settings;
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
    ASSERT_TRUE(session.WaitForFocus("Tandrel", kWindowTimeout));
    // Player 1's avatar is 64 pixels wide with its top-left corner at (688, 248); this is red body.
    const sf::Vector2i playerOneBody(688 + 16, 248 + 32);
    const sf::Vector2i floorToTheRight = playerOneBody + sf::Vector2i(120, 0);
    const int beyondTheStart = 688 + 64 + 8;
    std::unique_ptr<WindowPicture> picture;

    // The main menu fits the window even unscaled, so its buttons stay in reach: the window shows
    // the whole picture at half size, each pixel sampled from the middle of the two by two it stands for.
    // Its top part, above every button and panel, is compared, leaving out the arena chooser's box
    // (at half size too), which stands over the picture.
    const sf::Image menu = ShippedImage("Screens/Mainscreen.png");
    const auto fittedMenuAt = [&](int x, int y) {
        return menu.getPixel(static_cast<unsigned>(2 * x + 1), static_cast<unsigned>(2 * y + 1));
    };
    const sf::FloatRect chooser = ArenaChooser::Area();
    const sf::IntRect fittedChooser(static_cast<int>(chooser.left / 2) - 2, static_cast<int>(chooser.top / 2) - 2,
                                    static_cast<int>(chooser.width / 2) + 4, static_cast<int>(chooser.height / 2) + 4);
    sf::Image menuTop;
    menuTop.create(static_cast<unsigned>(windowWidth), 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < windowWidth; ++x) {
            const sf::Color shown = fittedChooser.contains(x, y) ? sf::Color::Transparent : fittedMenuAt(x, y);
            menuTop.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), shown);
        }
    }
    ASSERT_TRUE(WaitForPicture(
        session, [&](const WindowPicture& p) { return ShareShown(p, menuTop, {0, 0}, 12) > 0.9; }, picture,
        kLogTimeout))
        << "the menu picture did not show fitted to the window";
    const sf::Color menuAtPlayerOne = fittedMenuAt(playerOneBody.x, playerOneBody.y);

    ASSERT_EQ(session.Run("xdotool keydown space"), 0);
    const bool arenaShown =
        WaitForPicture(session, [&](const WindowPicture& p) {
            return IsRed(p.At(playerOneBody)) && !Near(p.At(playerOneBody), menuAtPlayerOne, 12);
        }, picture, kLogTimeout);
    session.Run("xdotool keyup space");
    picture->Save("tandrel-arena-in-play.png");
    ASSERT_TRUE(arenaShown) << "player 1 is not drawn at its start";
    EXPECT_FALSE(IsRed(picture->At(floorToTheRight)));
    EXPECT_NE(picture->At(floorToTheRight), sf::Color::Black) << "the floor is drawn";

    // D stays down until player 1 has left its start for the right.
    ASSERT_EQ(session.Run("xdotool keydown d"), 0);
    const bool walked = WaitForPicture(
        session,
        [&](const WindowPicture& p) {
            return !IsRed(p.At(playerOneBody)) && p.AnyOnRow(playerOneBody.y, beyondTheStart, windowWidth - 1, IsRed);
        },
        picture, kLogTimeout);
    session.Run("xdotool keyup d");
    picture->Save("tandrel-player-one-walked.png");
    EXPECT_TRUE(walked) << "player 1 did not walk right";

    ASSERT_EQ(session.Run("xdotool keydown Escape"), 0);
    EXPECT_EQ(game.WaitForExit(kExitTimeout), 0);
    session.Run("xdotool keyup Escape");
}
