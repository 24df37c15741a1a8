#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "support/XSession.h"

// Where the contents of the window titled "Tandrel" start on the session's screen.
sf::Vector2i WindowOrigin(const XSession& session);

// The game window as the screen shows it at the moment it is made, read in
// window pixels (which are world pixels in a window of its original size).
class WindowPicture {
public:
    explicit WindowPicture(const XSession& session);

    // Transparent for a pixel off the screen.
    sf::Color At(sf::Vector2i pixel) const;
    // Whether a pixel for which `matches` holds lies on row y from x = `from` to x = `to`.
    bool AnyOnRow(int y, int from, int to, const std::function<bool(sf::Color)>& matches) const;
    // Whether such a pixel lies in the rectangle.
    bool AnyIn(sf::Vector2i topLeft, sf::Vector2i size, const std::function<bool(sf::Color)>& matches) const;
    // Saved under the test's temporary directory, for a look after a failure.
    void Save(const std::string& name) const;
    const sf::Image& Screen() const { return screen; }

private:
    sf::Vector2i origin;
    sf::Image screen;
};

// Keeps looking at the screen until `shows` holds for it; the last picture stays in `picture`.
bool WaitForPicture(const XSession& session, const std::function<bool(const WindowPicture&)>& shows,
                    std::unique_ptr<WindowPicture>& picture, std::chrono::milliseconds timeout);

bool IsRed(sf::Color colour);
// Each channel within `tolerance` of the other colour's.
bool Near(sf::Color a, sf::Color b, int tolerance);
