#include "gui/Backdrop.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

Backdrop::Backdrop(sf::Color colour) : colour(colour) {}

void Backdrop::handleEvent(const sf::Event&) {}

void Backdrop::draw(sf::RenderTarget& target) const {
    // The area in view, which a scaled window shows in fewer pixels.
    const sf::View& view = target.getView();
    sf::RectangleShape veil(view.getSize());
    veil.setPosition(view.getCenter() - view.getSize() * 0.5f);
    veil.setFillColor(colour);
    target.draw(veil);
}
