// Takes the README's screenshots from the real game, played the way the tests
// play it: the main menu, and play with all four players once the spawners
// have opened fire. Usage: tandrel_screenshots <output directory>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "support/PlayedGame.h"
#include "support/SettingsText.h"
#include "support/WindowPicture.h"

namespace {

// These positions hold for the 1920 by 1080 window that TakeScreenshots asks for. If that size
// changes, they have to be found again, or the waits below will look in the wrong places.
const sf::Vector2i kPlayButton(863, 450);
const sf::Vector2i kPlayerOneStart(688, 248);
const sf::Vector2i kPlayerFourStart(688, 768);
// About five bullets in the air (a bullet covers some 24 of the pixels counted).
const int kBulletPixelsInFlight = 120;

// Reads every second pixel of every second row and lets each match stand for four, so the result
// estimates the full count from a quarter of the reads. Thirty matches, for example, give 120,
// just enough for kBulletPixelsInFlight.
int BulletPixels(const WindowPicture& picture, sf::Color bullet) {
    int count = 0;
    const sf::Vector2u size = picture.Screen().getSize();
    for (unsigned int y = 0; y < size.y; y += 2) {
        for (unsigned int x = 0; x < size.x; x += 2) {
            count += Near(picture.Screen().getPixel(x, y), bullet, 8) ? 4 : 0;
        }
    }
    return count;
}

// Half size in each direction, each pixel the mean of four: small enough for a README.
bool SaveHalfSize(const sf::Image& screen, const std::filesystem::path& file) {
    // The division drops an odd last column or row, which keeps 2 * x + 1 inside the source. At
    // 1920 wide, the last x is 959 and reads columns 1918 and 1919.
    const sf::Vector2u size(screen.getSize().x / 2, screen.getSize().y / 2);
    sf::Image half;
    half.create(size.x, size.y);
    for (unsigned int y = 0; y < size.y; ++y) {
        for (unsigned int x = 0; x < size.x; ++x) {
            // Four channels of 255 add up to 1020, too much for a byte, so the sums are wider.
            // Alpha is not averaged: the saved pixels are opaque.
            unsigned int sum[3] = {0, 0, 0};
            for (unsigned int dy = 0; dy < 2; ++dy) {
                for (unsigned int dx = 0; dx < 2; ++dx) {
                    const sf::Color c = screen.getPixel(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            }
            half.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(sum[0] / 4), static_cast<sf::Uint8>(sum[1] / 4),
                                          static_cast<sf::Uint8>(sum[2] / 4)));
        }
    }
    return half.saveToFile(file.string());
}

// Always returns false, so a caller can report and give up in one return statement. The game's own
// log and errors are printed with the reason.
bool Fail(const std::string& why, const PlayedGame& played) {
    std::cerr << "tandrel_screenshots: " << why << "\n" << played.Log() << played.Errors();
    return false;
}

bool TakeScreenshots(const std::filesystem::path& directory) {
    PlayedGame played(ShippedSettingsWith({{"fullscreen", "TRUE"}, {"width", "1920"}, {"height", "1080"},
                                           {"players", "4"}}));
    if (!played.WaitForWindow()) return Fail("no window", played);
    // Out of the way of the picture.
    played.PointAt(1919, 1079);
    // Filled in by WaitForPicture, so it may be dereferenced only after a wait has succeeded.
    std::unique_ptr<WindowPicture> picture;
    const sf::Image playButton = ShippedImage("Buttons/PlayButton.png");
    if (!played.WaitForPicture([&](const WindowPicture& p) { return ShareShown(p, playButton, kPlayButton) > 0.9; },
                               picture)) {
        return Fail("the menu never showed", played);
    }
    SaveHalfSize(picture->Screen(), directory / "menu.png");

    if (!played.TapSpace()) return Fail("Space was not seen", played);
    const sf::Image playerOne = ShippedImage("Players/Player1.png");
    const sf::Image playerFour = ShippedImage("Players/Player4.png");
    const sf::Image bulletImage = ShippedImage("Projectile/projectile.png");
    // The colour to look for comes from the middle of the shipped bullet image, so new artwork of
    // another colour needs no change here.
    const sf::Color bullet = bulletImage.getPixel(bulletImage.getSize().x / 2, bulletImage.getSize().y / 2);
    if (!played.WaitForPicture(
            [&](const WindowPicture& p) {
                // All three conditions must hold in the same picture. Bullets alone could be in
                // the air after a player has moved off or gone.
                return ShareShown(p, playerOne, kPlayerOneStart, 2) > 0.8 &&
                       ShareShown(p, playerFour, kPlayerFourStart, 2) > 0.8 &&
                       BulletPixels(p, bullet) >= kBulletPixelsInFlight;
            },
            picture)) {
        return Fail("play with four players and bullets in the air never showed", played);
    }
    SaveHalfSize(picture->Screen(), directory / "play-four-players.png");
    // Escape is held until the game stops running, and only then is its exit status read. A status
    // other than zero goes through Fail and so becomes false.
    played.HoldUntil("Escape", [&] { return !played.game->Running(); });
    return played.WaitForExit() == 0 || Fail("the game did not shut down cleanly", played);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tandrel_screenshots <output directory>\n";
        return 2;
    }
    // The directory may exist already. Its path is made absolute before it is handed on, so it no
    // longer depends on the working directory.
    std::filesystem::create_directories(argv[1]);
    return TakeScreenshots(std::filesystem::absolute(argv[1])) ? 0 : 1;
}
