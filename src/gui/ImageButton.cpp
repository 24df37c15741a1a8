/*
 * Tracks the mouse over a box and draws the box as a stretched image with a border. Mouse events
 * set the hovered and down flags, which pick the texture and the border colour when it is drawn.
 * The handler runs on a left release inside the box that follows a left press inside it. A pad
 * reaches the same handler through Press, without touching those flags.
 */
#include "gui/ImageButton.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace {
const float kBorderWidth = 2.f;
// The same focus frame as the text buttons'.
const sf::Color kFocusBorder(110, 200, 255);
const float kFocusBorderWidth = 4.f;
}

std::shared_ptr<ImageButton> ImageButton::create() {
    return std::make_shared<ImageButton>();
}

void ImageButton::setTexture(std::shared_ptr<sf::Texture> newTexture) { texture = std::move(newTexture); }
void ImageButton::setTextureHover(std::shared_ptr<sf::Texture> newTexture) { textureHover = std::move(newTexture); }
void ImageButton::setBorderColor(sf::Color color) { borderColor = color; }
void ImageButton::setBorderColorHover(sf::Color color) { borderColorHover = color; }
void ImageButton::setBorderColorDown(sf::Color color) { borderColorDown = color; }
void ImageButton::setPosition(float x, float y) { position = {x, y}; }
void ImageButton::setSize(float width, float height) { size = {width, height}; }
void ImageButton::onPress(std::function<void()> handler) { pressHandler = std::move(handler); }

sf::Vector2f ImageButton::getPosition() const { return position; }
sf::Vector2f ImageButton::getSize() const { return size; }
bool ImageButton::isHovered() const { return hovered; }
bool ImageButton::isDown() const { return down; }

bool ImageButton::Contains(int x, int y) const {
    return sf::FloatRect(position, size).contains(static_cast<float>(x), static_cast<float>(y));
}

void ImageButton::handleEvent(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::MouseMoved:
        hovered = Contains(event.mouseMove.x, event.mouseMove.y);
        break;
    case sf::Event::MouseLeft:
        hovered = false;
        // Leaving the window cancels a press. Merely moving off the box does not: dragging out,
        // back in and releasing still counts.
        down = false;
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left) {
            hovered = Contains(event.mouseButton.x, event.mouseButton.y);
            down = hovered;
        }
        break;
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button == sf::Mouse::Left) {
            hovered = Contains(event.mouseButton.x, event.mouseButton.y);
            const bool pressed = down && hovered;
            // Cleared before the handler runs, so the handler already sees the button as up.
            down = false;
            if (pressed && pressHandler) {
                pressHandler();
            }
        }
        break;
    default:
        break;
    }
}

sf::Color ImageButton::CurrentBorderColor() const {
    // Down wins over hover, and it lasts while the mouse is dragged off the box with the button
    // held.
    if (down) {
        return borderColorDown;
    }
    return hovered ? borderColorHover : borderColor;
}

void ImageButton::AddPressables(std::vector<Pressable*>& pressables) {
    // Without a handler the button is left out, so a pad's focus cannot land on it.
    if (pressHandler) {
        pressables.push_back(this);
    }
}

void ImageButton::Press() {
    if (pressHandler) {
        pressHandler();
    }
}

void ImageButton::draw(sf::RenderTarget& target) const {
    const auto& shown = (hovered || focused) && textureHover ? textureHover : texture;
    // An empty texture is skipped because the scale below divides by its size.
    if (shown && shown->getSize().x > 0 && shown->getSize().y > 0) {
        sf::Sprite sprite(*shown);
        sprite.setPosition(position);
        // Stretches the image to the button whatever its proportions: a 200x80 texture on a 100x40
        // button is scaled by 0.5 both ways.
        sprite.setScale(size.x / static_cast<float>(shown->getSize().x), size.y / static_cast<float>(shown->getSize().y));
        target.draw(sprite);
    }
    // SFML draws a positive outline outside the shape, so the shape is inset by the border's
    // width: for a 100x40 button it is 96x36, and the 2-unit outline ends exactly on the button's
    // edge.
    sf::RectangleShape border(size - sf::Vector2f(2 * kBorderWidth, 2 * kBorderWidth));
    border.setPosition(position + sf::Vector2f(kBorderWidth, kBorderWidth));
    border.setFillColor(sf::Color::Transparent);
    border.setOutlineThickness(kBorderWidth);
    border.setOutlineColor(CurrentBorderColor());
    // The shape keeps its inset, so the 4-unit focus frame reaches 2 units past the button on each
    // side.
    if (focused) {
        border.setOutlineThickness(kFocusBorderWidth);
        border.setOutlineColor(kFocusBorder);
    }
    target.draw(border);
}
