// The settings file as a player meets it in the real game: a clash of keys
// named on the menu until the options screen parts it, and a save that fails
// or may not write, told where it happens and as the game ends.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gui/TextButton.h"
#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/WaitUntil.h"
#include "support/WindowPicture.h"

namespace fs = std::filesystem;

namespace {

using Changes = std::map<std::string, std::optional<std::string>>;

const sf::Vector2i kOptionsButtonCentre(960, 698);
const sf::Vector2i kBackButtonCentre(960, 998);
// Player 2's "up" cell on the options screen: its frame's left edge, and its middle.
const sf::Vector2i kPlayerTwoUpFrame(466, 310);
const sf::Vector2i kPlayerTwoUpCentre(560, 310);
const sf::Color& kWaitingCellFrame = TextButton::kHighlight;
// The music volume's "+" on the options screen, and the label that shows the volume.
const sf::Vector2i kVolumeUpCentre(1270, 730);
const sf::Vector2i kVolumeLabelTopLeft(560, 700);
const sf::Vector2i kVolumeLabelSize(600, 60);
// Where the menu names a key clash, and where the options screen tells of saving.
const sf::Vector2i kClashNoticeTopLeft(810, 960);
const sf::Vector2i kClashNoticeSize(860, 90);
const sf::Vector2i kSaveNoticeTopLeft(30, 930);
const sf::Vector2i kSaveNoticeSize(810, 140);
// Sampled pixels, every second one each way, that a box with its frame and text changes; a
// notice's frame alone changes more than this, and a screen without it changes none.
const int kNoticeShown = 400;
const int kNoticeGone = 40;
const int kClearlyDifferent = 40;
const char* const kShutdown = "[INFO][Game]Shutdown";

// The shipped settings in a window that fills the private screen, so window pixels are screen pixels.
std::string Settings(Changes changes = {}) {
    changes.emplace("fullscreen", "TRUE");
    changes.emplace("width", "1920");
    changes.emplace("height", "1080");
    changes.emplace("scale", "TRUE");
    return ShippedSettingsWith(changes);
}

const sf::Image& MenuPicture() {
    static const sf::Image image = MenuPictureAroundTheChooser();
    return image;
}

bool MenuShown(const WindowPicture& picture) {
    return ShareShown(picture, MenuPicture(), {0, 0}, 24) > 0.9;
}

// The options screen veils the whole menu picture.
bool OptionsShown(const WindowPicture& picture) {
    return ShareShown(picture, MenuPicture(), {0, 0}, 24) < 0.5;
}

// How many sampled pixels of the box differ clearly between the picture and `before`.
int ChangedIn(const WindowPicture& picture, const std::function<sf::Color(sf::Vector2i)>& before,
              sf::Vector2i topLeft, sf::Vector2i size) {
    int changed = 0;
    for (int y = topLeft.y; y < topLeft.y + size.y; y += 2) {
        for (int x = topLeft.x; x < topLeft.x + size.x; x += 2) {
            changed += Near(picture.At({x, y}), before({x, y}), kClearlyDifferent) ? 0 : 1;
        }
    }
    return changed;
}

int ClashNoticeChanges(const WindowPicture& picture) {
    return ChangedIn(
        picture, [](sf::Vector2i at) { return MenuPicture().getPixel(at.x, at.y); }, kClashNoticeTopLeft,
        kClashNoticeSize);
}

void StartToMenu(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.WaitForWindow()) << played.Log() << played.Errors();
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "the menu never showed";
}

void OpenOptions(PlayedGame& played, std::unique_ptr<WindowPicture>& picture) {
    ASSERT_TRUE(played.Click(kOptionsButtonCentre.x, kOptionsButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(OptionsShown, picture)) << "the options screen did not show";
}

// The volume's "+" pressed, and seen taken: the number on its label changes.
void RaiseTheVolume(PlayedGame& played) {
    const WindowPicture before(played.session);
    ASSERT_TRUE(played.Click(kVolumeUpCentre.x, kVolumeUpCentre.y));
    std::unique_ptr<WindowPicture> picture;
    ASSERT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) {
            return ChangedIn(
                       p, [&](sf::Vector2i at) { return before.At(at); }, kVolumeLabelTopLeft, kVolumeLabelSize) > 0;
        },
        picture))
        << "the volume did not change";
}

}  // namespace

TEST(PlayedSettings, TwoPlayersOnOneKeyStartWithAWarningAndANoticeOnTheMenuUntilTheOptionsPartThem) {
    PlayedGame played(Settings({{"player2.up", "W"}}));
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    EXPECT_EQ(played.LogCount("[WARNING][SettingsManager]Key bindings player1.up and player2.up are both W; the key "
                              "works for both"),
              1)
        << played.Log();
    ASSERT_TRUE(played.WaitForPicture([](const WindowPicture& p) { return ClashNoticeChanges(p) > kNoticeShown; },
                                      picture))
        << "no notice on the menu: " << ClashNoticeChanges(*picture) << " pixels changed";
    picture->Save("tandrel-clash-notice.png");

    OpenOptions(played, picture);
    ASSERT_TRUE(played.Click(kPlayerTwoUpCentre.x, kPlayerTwoUpCentre.y));
    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return Near(p.At(kPlayerTwoUpFrame), kWaitingCellFrame, 8); }, picture))
        << "player 2's up does not wait for a key";
    ASSERT_TRUE(played.HoldUntil("Up", [&] {
        return !Near(WindowPicture(played.session).At(kPlayerTwoUpFrame), kWaitingCellFrame, 8);
    })) << "Up was not taken";
    ASSERT_TRUE(played.Click(kBackButtonCentre.x, kBackButtonCentre.y));

    ASSERT_TRUE(played.WaitForPicture(
        [](const WindowPicture& p) { return MenuShown(p) && ClashNoticeChanges(p) < kNoticeGone; }, picture))
        << "the notice stayed after the clash was gone: " << ClashNoticeChanges(*picture) << " pixels changed";
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));
    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
    const auto saved = LinesOf(ReadWholeFile(played.tree.root() / "config" / "settings.txt"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "player2.up = Up"), 1);
}

TEST(PlayedSettings, ASaveThatFailsWhenTheOptionsAreLeftIsShownThereAndAtTheEndOnStandardErrorWithStatusOne) {
    PlayedGame played(Settings());
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    OpenOptions(played, picture);
    RaiseTheVolume(played);
    // The folder goes away behind the game's back, so no new file can be made beside the old one.
    const fs::path config = played.tree.root() / "config";
    const fs::path gone = played.tree.root() / "config-gone";
    const std::string before = ReadWholeFile(config / "settings.txt");
    fs::rename(config, gone);
    const WindowPicture beforeBack(played.session);

    ASSERT_TRUE(played.Click(kBackButtonCentre.x, kBackButtonCentre.y));

    const std::string path = (fs::canonical(played.tree.root()) / "config" / "settings.txt").string();
    const std::string problem = "Couldn't save the settings to " + path +
                                ": No such file or directory while creating a new file beside it; the file is left "
                                "as it was";
    ASSERT_TRUE(played.LogShows("[ERROR][SettingsFile]" + problem)) << played.Log();
    const auto noticeChanges = [&](const WindowPicture& p) {
        return ChangedIn(
            p, [&](sf::Vector2i at) { return beforeBack.At(at); }, kSaveNoticeTopLeft, kSaveNoticeSize);
    };
    ASSERT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return OptionsShown(p) && noticeChanges(p) > kNoticeShown; }, picture))
        << "the options screen does not say the save failed: " << noticeChanges(*picture) << " pixels changed";
    picture->Save("tandrel-failed-save-notice.png");

    ASSERT_TRUE(played.Click(kBackButtonCentre.x, kBackButtonCentre.y));
    ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "Back again did not leave";
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));

    EXPECT_EQ(played.WaitForExit(), 1);
    const auto errors = LinesOf(played.Errors());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Tandrel could not save its settings: " + problem);
    EXPECT_EQ(played.LogCount("[ERROR][SettingsFile]" + problem), 2) << "once on leaving, once at the end";
    EXPECT_EQ(ReadWholeFile(gone / "settings.txt"), before);
}

TEST(PlayedSettings, AReadOnlySettingsFileIsNamedOnTheOptionsScreenOnceInTheLogAndNeverWritten) {
    PlayedGame played(Settings(), [](const TempGameTree& tree) {
        fs::permissions(tree.root() / "config" / "settings.txt",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    });
    std::unique_ptr<WindowPicture> picture;
    StartToMenu(played, picture);
    OpenOptions(played, picture);
    const auto noticeChanges = [](const WindowPicture& p) {
        // Over the veil the notice's box stands out from the darkened picture.
        return ChangedIn(
            p,
            [](sf::Vector2i at) {
                const sf::Color under = MenuPicture().getPixel(at.x, at.y);
                return sf::Color(under.r / 8, under.g / 8, under.b / 8);
            },
            kSaveNoticeTopLeft, kSaveNoticeSize);
    };
    ASSERT_TRUE(played.WaitForPicture([&](const WindowPicture& p) { return noticeChanges(p) > kNoticeShown; },
                                      picture))
        << "the options screen does not name the read-only file: " << noticeChanges(*picture) << " pixels changed";

    for (int visit = 0; visit < 2; ++visit) {
        RaiseTheVolume(played);
        ASSERT_TRUE(played.Click(kBackButtonCentre.x, kBackButtonCentre.y));
        ASSERT_TRUE(played.WaitForPicture(MenuShown, picture)) << "Back did not leave";
        if (visit == 0) {
            OpenOptions(played, picture);
        }
    }
    ASSERT_TRUE(played.HoldUntil("Escape", [&] { return !played.game->Running(); }));

    EXPECT_EQ(played.WaitForExit(), 0) << played.Errors();
    const std::string path = (fs::canonical(played.tree.root()) / "config" / "settings.txt").string();
    EXPECT_EQ(played.LogCount("[WARNING][SettingsFile]The settings file " + path +
                              " is read-only, so the settings changed in the game are not saved"),
              1)
        << played.Log();
    const auto log = played.LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(EndsWith(log.back(), kShutdown)) << played.Log();
    EXPECT_EQ(ReadWholeFile(played.tree.root() / "config" / "settings.txt"), Settings());
}
