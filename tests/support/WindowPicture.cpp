/*
 * Finds the game window on the session's screen and reads colours from a screenshot in window
 * coordinates. A picture fixes the origin and the screen once, at construction; the searches go
 * through At, which adds the origin to each pixel. WaitForPicture takes a new picture for each
 * poll, so it also follows a window that moves.
 */
#include "support/WindowPicture.h"

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"

// xwininfo rather than xdotool: xdotool places a window that the window
// manager has framed off by the frame's size.
sf::Vector2i WindowOrigin(const XSession& session) {
    std::istringstream info(session.Output("xwininfo -name Tandrel"));
    // Stays (0, 0) when no line matches, as when there is no such window.
    sf::Vector2i origin;
    const std::string left = "Absolute upper-left X:";
    const std::string top = "Absolute upper-left Y:";
    for (std::string line; std::getline(info, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        // The label must open the line after its indent; stoi then skips the spaces before the
        // number.
        if (line.compare(start, left.size(), left) == 0) origin.x = std::stoi(line.substr(start + left.size()));
        if (line.compare(start, top.size(), top) == 0) origin.y = std::stoi(line.substr(start + top.size()));
    }
    return origin;
}

// A failed screenshot leaves the image empty, and At then answers Transparent for every pixel.
WindowPicture::WindowPicture(const XSession& session) : origin(WindowOrigin(session)) {
    session.Screenshot(screen);
}

sf::Color WindowPicture::At(sf::Vector2i pixel) const {
    const sf::Vector2i onScreen = origin + pixel;
    const sf::Vector2u size = screen.getSize();
    if (onScreen.x < 0 || onScreen.y < 0 || onScreen.x >= static_cast<int>(size.x) ||
        onScreen.y >= static_cast<int>(size.y)) {
        return sf::Color::Transparent;
    }
    return screen.getPixel(static_cast<unsigned>(onScreen.x), static_cast<unsigned>(onScreen.y));
}

// Both ends count; with `from` past `to` nothing is looked at and the answer is false.
bool WindowPicture::AnyOnRow(int y, int from, int to, const std::function<bool(sf::Color)>& matches) const {
    for (int x = from; x <= to; ++x) {
        if (matches(At({x, y}))) {
            return true;
        }
    }
    return false;
}

bool WindowPicture::AnyIn(sf::Vector2i topLeft, sf::Vector2i size,
                          const std::function<bool(sf::Color)>& matches) const {
    for (int y = topLeft.y; y < topLeft.y + size.y; ++y) {
        // The row's end is inclusive, hence the -1: x = 10 with width 4 looks at 10 to 13.
        if (AnyOnRow(y, topLeft.x, topLeft.x + size.x - 1, matches)) {
            return true;
        }
    }
    return false;
}

void WindowPicture::Save(const std::string& name) const {
    screen.saveToFile(::testing::TempDir() + name);
}

bool WaitForPicture(const XSession& session, const std::function<bool(const WindowPicture&)>& shows,
                    std::unique_ptr<WindowPicture>& picture, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            // Replaced before `shows` runs, so the caller has a picture even after a timeout.
            picture = std::make_unique<WindowPicture>(session);
            return shows(*picture);
        },
        timeout);
}

bool IsRed(sf::Color colour) {
    return colour.r > colour.g + 60 && colour.r > colour.b + 60;
}

bool Near(sf::Color a, sf::Color b, int tolerance) {
    // The channels are promoted to int, so a difference may be negative before abs. Alpha is not
    // compared.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
