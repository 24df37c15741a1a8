#include "gui/TextButton.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include "assets/AssetManager.h"

namespace {
const unsigned int kTextSize = 28;
const float kFrameWidth = 2.f;
const sf::Color kFill(20, 24, 32, 230);
const sf::Color kFrame(120, 130, 150);
const sf::Color kHoverFrame(230, 230, 240);
const sf::Color kHighlight(255, 200, 40);
const sf::Color kTextColour(235, 235, 235);
// A pad's focus: a wider frame in a colour of its own, apart from the
// highlight of a cell waiting for its key.
const sf::Color kFocusFrame(110, 200, 255);
const float kFocusFrameWidth = 4.f;
}  // namespace

TextButton::TextButton(sf::Vector2f position, sf::Vector2f size, std::string text)
    : position(position),
      size(size),
      text(std::move(text)),
      font(AssetManager::Instance()->font),
      textSize(kTextSize) {}

void TextButton::setText(std::string newText) { text = std::move(newText); }
const std::string& TextButton::getText() const { return text; }
void TextButton::setHighlighted(bool on) { highlighted = on; }
void TextButton::setTextSize(unsigned int pixels) { textSize = pixels; }
void TextButton::onPress(std::function<void()> handler) { pressHandler = std::move(handler); }

bool TextButton::Contains(int x, int y) const {
    return getBounds().contains(static_cast<float>(x), static_cast<float>(y));
}

sf::FloatRect TextButton::getBounds() const {
    return {position, size};
}

void TextButton::handleEvent(const sf::Event& event) {
    if (event.type == sf::Event::MouseMoved) {
        hovered = Contains(event.mouseMove.x, event.mouseMove.y);
    } else if (event.type == sf::Event::MouseLeft) {
        hovered = false;
        down = false;
    } else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        down = Contains(event.mouseButton.x, event.mouseButton.y);
    } else if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Left) {
        const bool pressed = down && Contains(event.mouseButton.x, event.mouseButton.y);
        down = false;
        if (pressed && pressHandler) {
            pressHandler();
        }
    }
}

void TextButton::AddPressables(std::vector<Pressable*>& pressables) {
    if (pressHandler) {
        pressables.push_back(this);
    }
}

void TextButton::Press() {
    if (pressHandler) {
        pressHandler();
    }
}

void TextButton::draw(sf::RenderTarget& target) const {
    // A plain label is text alone; only what can be pressed (or is waiting) gets a box.
    if (pressHandler || highlighted) {
        sf::RectangleShape box(size - sf::Vector2f(2 * kFrameWidth, 2 * kFrameWidth));
        box.setPosition(position + sf::Vector2f(kFrameWidth, kFrameWidth));
        box.setFillColor(kFill);
        box.setOutlineThickness(kFrameWidth);
        box.setOutlineColor(highlighted ? kHighlight : (hovered ? kHoverFrame : kFrame));
        if (focused) {
            box.setOutlineThickness(kFocusFrameWidth);
            box.setOutlineColor(kFocusFrame);
        }
        target.draw(box);
    }
    if (!font) {
        return;
    }
    sf::Text label(sf::String::fromUtf8(text.begin(), text.end()), *font, textSize);
    label.setFillColor(highlighted ? kHighlight : kTextColour);
    const sf::FloatRect bounds = label.getLocalBounds();
    // Centred on the capital letters' height, not on this text's own ink: texts
    // with and without descenders or capitals then share one baseline.
    const sf::FloatRect capitals = sf::Text("H", *font, textSize).getLocalBounds();
    label.setOrigin(bounds.left + bounds.width / 2.f, capitals.top + capitals.height / 2.f);
    label.setPosition(position + size / 2.f);
    target.draw(label);
}
