/*
 * Draws a translucent band with one centred line of text until the notice's age reaches its limit.
 * After that, draw does nothing; the object itself stays until its owner drops it.
 */
#include "gui/Notice.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include "rendering/TextDrawing.h"

namespace {
const sf::Color kBand(0, 0, 0, 190);
const sf::Color kText(255, 230, 120);
const unsigned int kTextSize = 32;
const float kBandHeight = 56.f;
const float kTop = 24.f;
}  // namespace

Notice::Notice(std::string text, std::shared_ptr<sf::Font> font) : text(std::move(text)), font(std::move(font)) {}

void Notice::handleEvent(const sf::Event&) {}

bool Notice::Shown() const {
    return age.getElapsedTime().asSeconds() < kShownSeconds;
}

void Notice::draw(sf::RenderTarget& target) const {
    if (!Shown()) {
        return;
    }
    // Placed from the target's current view rather than from the origin, so the band spans the
    // view's full width wherever the view is centred.
    const sf::View& view = target.getView();
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() * 0.5f;
    sf::RectangleShape band({view.getSize().x, kBandHeight});
    band.setPosition(topLeft.x, topLeft.y + kTop);
    band.setFillColor(kBand);
    target.draw(band);
    // The line is centred in the band by its nominal size: (56 - 32) / 2 = 12 below the band's
    // top, so 36 below the view's.
    DrawTextLine(target, font.get(), text, kTextSize, kText,
                 {view.getCenter().x, topLeft.y + kTop + (kBandHeight - kTextSize) * 0.5f}, TextAlign::Centre);
}
