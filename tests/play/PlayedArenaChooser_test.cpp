// The arena chooser in the real game: "next" shows another arena's name and
// picture, and play starts on that arena.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "states/ArenaChooser.h"
#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/TextLines.h"
#include "support/TiledReference.h"
#include "support/WindowPicture.h"
#include "world/ArenaList.h"

namespace fs = std::filesystem;

namespace {

// The window fills the private screen, so the menu and the arena are shown
// unscaled and their pixels are screen pixels.
const int kWindowWidth = 1920;
const int kWindowHeight = 1080;
// The arena in play shows its players, the HUD and the first bullets over the
// tiles; a wrong arena matches almost nowhere.
const double kSameArena = 0.9;
const double kOtherArena = 0.5;

std::string Settings() {
    return ShippedSettingsWith({{"fullscreen", "TRUE"},
                                {"width", std::to_string(kWindowWidth)},
                                {"height", std::to_string(kWindowHeight)},
                                {"scale", "FALSE"},
                                {"players", "1"},
                                {"map", std::nullopt}});
}

// The part of the screen in `area`, as the window showed it.
sf::Image Part(const WindowPicture& picture, const sf::IntRect& area) {
    sf::Image part;
    part.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            part.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), picture.At({area.left + x, area.top + y}));
        }
    }
    return part;
}

// Share of the pixels of `a` and `b` that differ by more than a little.
double ShareDiffering(const sf::Image& a, const sf::Image& b) {
    int differing = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y) {
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            differing += Near(a.getPixel(x, y), b.getPixel(x, y), 8) ? 0 : 1;
        }
    }
    return static_cast<double>(differing) / (a.getSize().x * a.getSize().y);
}

// Tiled's picture of the arena's tile layers, cut to what the window shows.
sf::Image TiledPicture(const std::string& map, const fs::path& workDirectory) {
    sf::Image whole;
    const std::optional<fs::path> rasterizer = FindProgram("tmxrasterizer");
    std::string why;
    if (!rasterizer) {
        MissingTiled("tmxrasterizer (from Tiled), which draws the reference picture,");
        return whole;
    }
    const fs::path file = fs::path(TANDREL_SOURCE_DIR) / "assets" / "Maps" / map;
    EXPECT_TRUE(RasterizeWithTiled(*rasterizer, file, {"Background", "Foreground"}, workDirectory, whole, why)) << why;
    sf::Image shown;
    shown.create(kWindowWidth, kWindowHeight);
    shown.copy(whole, 0, 0, sf::IntRect(0, 0, kWindowWidth, kWindowHeight));
    return shown;
}

sf::Vector2i Centre(const sf::FloatRect& box) {
    return {static_cast<int>(box.left + box.width / 2), static_cast<int>(box.top + box.height / 2)};
}

}  // namespace

TEST(PlayedArenaChooser, NextShowsAnotherArenaAndPlayStartsOnIt) {
    const sf::Image firstArena = TiledPicture("topdowntest01.tmx", fs::temp_directory_path());
    const sf::Image hall = TiledPicture("hall.tmx", fs::temp_directory_path());
    if (hall.getSize().x == 0) {
        return;  // no Tiled: MissingTiled has said so
    }
    PlayedGame played(Settings());
    ASSERT_TRUE(played.WaitForWindow()) << played.Log();
    ASSERT_TRUE(played.LogShows("Found 5 shipped maps and 0 of the user's")) << played.Log();

    const sf::FloatRect box = ArenaChooser::Area();
    const sf::IntRect nameAndPicture(static_cast<int>(box.left), static_cast<int>(box.top) + 40,
                                     static_cast<int>(box.width), ArenaList::kThumbnailHeight + 60);
    sf::Image menuThere;
    menuThere.create(static_cast<unsigned>(nameAndPicture.width), static_cast<unsigned>(nameAndPicture.height));
    menuThere.copy(ShippedImage("Screens/Mainscreen.png"), 0, 0, nameAndPicture);
    std::unique_ptr<WindowPicture> picture;
    ASSERT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return ShareDiffering(Part(p, nameAndPicture), menuThere) > 0.5; }, picture))
        << "the chooser did not show over the menu picture";
    const sf::Image before = Part(*picture, nameAndPicture);

    const sf::FloatRect next = ArenaChooser(*ArenaList::Instance(), nullptr).NextButton().getBounds();
    ASSERT_TRUE(played.Click(Centre(next).x, Centre(next).y));
    ASSERT_TRUE(played.LogShows("Chose the arena Open Hall (hall.tmx)")) << played.Log();
    ASSERT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return ShareDiffering(Part(p, nameAndPicture), before) > 0.3; }, picture))
        << "the name and the thumbnail did not change";
    picture->Save("tandrel-chooser-after-next.png");

    ASSERT_TRUE(played.TapSpace()) << played.Log();
    ASSERT_TRUE(played.WaitForPicture(
        [&](const WindowPicture& p) { return ShareShown(p, hall, {0, 0}, 7) > kSameArena; }, picture))
        << "play did not show Open Hall as Tiled draws it";
    picture->Save("tandrel-chosen-arena-in-play.png");
    EXPECT_LT(ShareShown(*picture, firstArena, {0, 0}, 7), kOtherArena) << "the first arena would not match";

    ASSERT_EQ(played.session.Run("xdotool keydown Escape"), 0);
    EXPECT_EQ(played.WaitForExit(), 0);
    played.session.Run("xdotool keyup Escape");
    EXPECT_NE(ReadWholeFile(played.tree.root() / "config" / "settings.txt").find("\nmap = hall.tmx\n"),
              std::string::npos)
        << "the choice is saved for the next start";
}
