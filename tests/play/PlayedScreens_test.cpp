// The menu's other screens played as a player would: the real binary on a
// private X server, driven with real key presses and clicks, and checked
// through its screen, its log and its exit status.

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"
#include "states/ControlsPanel.h"
#include "states/CreditsPanel.h"
#include "gui/TextButton.h"
#include "support/Canvas.h"
#include "support/ProcessDisplay.h"
#include "support/ScriptedKeyboard.h"
#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"

namespace {

using Changes = std::map<std::string, std::optional<std::string>>;

const sf::Vector2i kPlayButton(863, 450);
const sf::Vector2i kCreditsButtonCentre(1783, 992);
const sf::Color kCreditsFill(10, 10, 20);
const double kShown = 0.9;
const char* const kShutdown = "[INFO][Game]Shutdown";

// The shipped settings in a window that fills the private screen.
std::string Settings(Changes changes = {}) {
    changes.emplace("fullscreen", "TRUE");
    changes.emplace("width", "1920");
    changes.emplace("height", "1080");
    return ShippedSettingsWith(changes);
}

bool MenuShown(const WindowPicture& picture) {
    static const sf::Image play = ShippedImage("Buttons/PlayButton.png");
    return ShareShown(picture, play, kPlayButton) > kShown;
}

// Rows of the credits panel with no text on them: every pixel across the panel is near its fill.
// On each such row the fill must be exact, or what lies behind shows through.
struct PanelRows {
    int blank = 0;
    int seeThrough = 0;
};

PanelRows CreditsPanelRows(const WindowPicture& picture) {
    const sf::IntRect area(CreditsPanel::Area());
    PanelRows rows;
    for (int y = area.top + 2; y < area.top + area.height - 2; ++y) {
        const auto near = [&](int tolerance) {
            return !picture.AnyOnRow(y, area.left + 2, area.left + area.width - 3,
                                     [&](sf::Color c) { return !Near(c, kCreditsFill, tolerance); });
        };
        if (near(40)) {
            ++rows.blank;
            rows.seeThrough += near(0) ? 0 : 1;
        }
    }
    return rows;
}

bool CreditsShown(const WindowPicture& picture) {
    return !MenuShown(picture) && CreditsPanelRows(picture).blank > 100;
}

void StartToMenu(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "the menu never showed";
}

// From the menu, with Escape up (its last release seen), so that this is a press of its own.
void QuitCleanly(PlayedGame& played) {
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
    const auto lines = played.LogLines();
    EXPECT_TRUE(!lines.empty() && EndsWith(lines.back(), kShutdown)) << played.Log();
}

}  // namespace

TEST(PlayedScreens, EscapeOnTheCreditsGoesBackToTheMenuOverAnOpaquePanelAndTheGameRunsOn) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);

    ASSERT_TRUE(played.Click(kCreditsButtonCentre.x, kCreditsButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(CreditsShown, picture)) << "the credits did not show";
    picture->Save("tandrel-credits.png");
    // The menu picture's tagline and sprites lie behind the panel.
    EXPECT_EQ(CreditsPanelRows(*picture).seeThrough, 0) << "the menu picture shows through the credits panel";

    ASSERT_TRUE(played.HoldUntilThenRelease("Escape", "Escape", [&] { return MenuShown(WindowPicture(played.session)); }))
        << "Escape did not bring the menu back";
    EXPECT_TRUE(played.game->Running()) << "Escape on the credits quit the game";

    QuitCleanly(played);
}

namespace {

const sf::Vector2i kOptionsButtonCentre(960, 698);
// Player 1's "right" cell on the options screen: its frame's left edge, and its middle.
const sf::Vector2i kRightCellFrame(1066, 240);
const sf::Vector2i kRightCellCentre(1160, 240);
const sf::Color& kCellFrame = TextButton::kRim;
const sf::Color& kWaitingCellFrame = TextButton::kHighlight;

void OpenOptions(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.Click(kOptionsButtonCentre.x, kOptionsButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return Near(p.At(kRightCellFrame), kCellFrame, 8); }, picture))
        << "the options screen did not show its key grid";
}

}  // namespace

TEST(PlayedScreens, RebindingToAKeyTheGameCannotNameSaysThatKeyCannotBeUsed) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    OpenOptions(played, picture);
    ASSERT_TRUE(played.Click(kRightCellCentre.x, kRightCellCentre.y));
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return Near(p.At(kRightCellFrame), kWaitingCellFrame, 8); }, picture))
        << "the cell does not wait for a key";
    picture->Save("tandrel-options-waiting.png");

    const std::string said = "[INFO][BindingGrid]That key cannot be used; press another";
    for (const char* key : {"Caps_Lock", "Print", "Num_Lock", "KP_Enter"}) {
        SCOPED_TRACE(key);
        const long before = played.LogCount(said);
        EXPECT_TRUE(played.HoldUntil(key, [&] { return played.LogCount(said) > before; }))
            << "nothing said:\n" << played.Log();
        EXPECT_TRUE(Near(WindowPicture(played.session).At(kRightCellFrame), kWaitingCellFrame, 8))
            << "the cell stopped waiting";
        // A frame with no unnamed key down before the next: player 1's deflect key, refused as taken.
        ASSERT_TRUE(played.Tap("q", "Q"));
    }

    // Escape cancels the waiting cell, the next goes back to the menu, and the one after quits.
    // Each waits for its release, so that the next is a press of its own.
    ASSERT_TRUE(played.HoldUntilThenRelease("Escape", "Escape", [&] {
        return played.LogCount("[INFO][BindingGrid]Cancelled; the key stays as it was") > 0;
    }));
    ASSERT_TRUE(played.HoldUntilThenRelease("Escape", "Escape", [&] { return MenuShown(WindowPicture(played.session)); }));
    QuitCleanly(played);
}

namespace {

const sf::Vector2i kBackButtonCentre(960, 998);

// Player 1's right key on the panel.
sf::IntRect RightKeyCap() {
    return sf::IntRect(ControlsPanel(nullptr).Caps()[3].area);
}

double ShareAlike(const std::function<sf::Color(int, int)>& seen, const sf::Image& expected, sf::IntRect area) {
    long same = 0;
    long all = 0;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            ++all;
            same += Near(seen(x, y), expected.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), 24) ? 1 : 0;
        }
    }
    return static_cast<double>(same) / static_cast<double>(all);
}

// The menu's controls panel as the game should draw it with the keys bound in this process's settings.
sf::Image ExpectedMenu() {
    static const sf::Image menu = MenuPictureAroundTheChooser();
    auto font = std::make_shared<sf::Font>();
    EXPECT_TRUE(font->loadFromFile(AssetManager::Instance()->fontPath));
    Canvas canvas(1920, 1080, sf::Color::Black);
    sf::Texture texture;
    texture.loadFromImage(menu);
    canvas.target().draw(sf::Sprite(texture));
    ControlsPanel(font).draw(canvas.target());
    return canvas.Snapshot();
}

// Whether the window shows the whole panel as in `expected`, and player 1's right key exactly so.
bool PanelShown(const WindowPicture& picture, const sf::Image& expected) {
    const auto seen = [&](int x, int y) { return picture.At({x, y}); };
    return ShareAlike(seen, expected, sf::IntRect(ControlsPanel::Area())) > 0.98 &&
           ShareAlike(seen, expected, RightKeyCap()) > 0.995;
}

}  // namespace

TEST(PlayedScreens, TheMenusControlsPanelShowsTheKeysAsBoundNowAndThePauseKey) {
    UsePrivateDisplay();
    BindShippedKeys();
    SettingsManager::Instance()->pauseKey = sf::Keyboard::P;
    const sf::Image shipped = ExpectedMenu();
    SettingsManager::Instance()->SetKeybind("player1", "right", sf::Keyboard::H);
    const sf::Image rebound = ExpectedMenu();
    const auto inRebound = [&](int x, int y) { return rebound.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); };
    ASSERT_LT(ShareAlike(inRebound, shipped, RightKeyCap()), 0.98) << "D and H look alike";

    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    EXPECT_TRUE(played.WaitForPicture([&](const WindowPicture& p) { return PanelShown(p, shipped); }, picture))
        << "the panel does not show the shipped keys";
    picture->Save("tandrel-controls-shipped.png");

    OpenOptions(played, picture);
    ASSERT_TRUE(played.Click(kRightCellCentre.x, kRightCellCentre.y));
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return Near(p.At(kRightCellFrame), kWaitingCellFrame, 8); }, picture));
    ASSERT_TRUE(played.HoldUntil("h", [&] { return played.LogCount("[INFO][BindingGrid]Player 1 right is now H") > 0; }));
    ASSERT_TRUE(played.Click(kBackButtonCentre.x, kBackButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "back did not bring the menu";

    EXPECT_TRUE(played.WaitForPicture([&](const WindowPicture& p) { return PanelShown(p, rebound); }, picture))
        << "the panel does not show the new key";
    picture->Save("tandrel-controls-rebound.png");

    QuitCleanly(played);
}
