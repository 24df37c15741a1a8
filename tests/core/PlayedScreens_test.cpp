// The menu's other screens played as a player would: the real binary on a
// private X server, driven with real key presses and clicks, and checked
// through its screen, its log and its exit status.

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "states/CreditsPanel.h"
#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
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

    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return MenuShown(WindowPicture(played.session)); }))
        << "Escape did not bring the menu back";
    EXPECT_TRUE(played.game->Running()) << "Escape on the credits quit the game";

    QuitCleanly(played);
}
