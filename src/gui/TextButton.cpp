#include "gui/TextButton.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include "assets/AssetManager.h"
#include "gui/RoundedPlate.h"

namespace {
const unsigned int kTextSize = 28;
// The menu's painted buttons: a dark rim round a steel face that darkens
// downwards, lit along its top, with a thin accent line near its foot; in
// hover a lighter face and a rim in the accent colour.
const float kRadius = 10.f;
const float kRimWidth = 2.f;
const float kHoverRimWidth = 3.f;
const sf::Color kFaceTop(112, 122, 140);
const sf::Color kFaceBottom(52, 58, 72);
const sf::Color kHoverFaceTop(160, 174, 194);
const sf::Color kHoverFaceBottom(78, 90, 110);
const sf::Color kLitEdge(255, 255, 255, 64);
const float kLitEdgeHeight = 4.f;
const sf::Color kAccent(83, 162, 172);
// From the face's foot, and in from its sides.
const float kAccentRise = 8.f;
const float kAccentInset = 14.f;
const sf::Color kTextColour(226, 232, 240);
const sf::Color kHoverTextColour(255, 255, 255);
const sf::Color kTextShadow(12, 14, 20, 230);
const sf::Vector2f kShadowOffset(1.f, 2.f);

// A pad's focus: a wider rim in a colour of its own, apart from the
// highlight of a cell waiting for its key.
const sf::Color kFocusFrame(110, 200, 255);
const float kFocusFrameWidth = 4.f;

sf::FloatRect Inset(const sf::FloatRect& area, float by) {
    return {area.left + by, area.top + by, area.width - 2 * by, area.height - 2 * by};
}
}  // namespace

const sf::Color TextButton::kRim(20, 22, 28);
const sf::Color TextButton::kHoverRim(92, 206, 214);
const sf::Color TextButton::kHighlight(255, 200, 40);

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

void TextButton::DrawPlate(sf::RenderTarget& target) const {
    const sf::FloatRect area = getBounds();
    const bool lit = hovered && !highlighted;
    // A pad's focus shows over every other state, as the mouse's hover does not.
    const sf::Color rim = focused ? kFocusFrame : (highlighted ? kHighlight : (lit ? kHoverRim : kRim));
    const float rimWidth = focused ? kFocusFrameWidth : (lit ? kHoverRimWidth : kRimWidth);
    target.draw(RoundedPlate(area, kRadius, rim, rim));
    const sf::FloatRect face = Inset(area, rimWidth);
    target.draw(RoundedPlate(face, kRadius - rimWidth, lit ? kHoverFaceTop : kFaceTop,
                             lit ? kHoverFaceBottom : kFaceBottom));
    const float straight = face.width - 2 * kRadius;
    if (straight > 0.f) {
        sf::RectangleShape edge({straight, kLitEdgeHeight});
        edge.setPosition(face.left + kRadius, face.top);
        edge.setFillColor(kLitEdge);
        target.draw(edge);
    }
    const float accentWidth = face.width - 2 * kAccentInset;
    if (accentWidth > 0.f) {
        sf::RectangleShape accent({accentWidth, 1.f});
        accent.setPosition(face.left + kAccentInset, face.top + face.height - kAccentRise);
        accent.setFillColor(kAccent);
        target.draw(accent);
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
    // A plain label is text alone; only what can be pressed (or is waiting) gets a plate.
    const bool plate = pressHandler || highlighted;
    if (plate) {
        DrawPlate(target);
    }
    if (!font) {
        return;
    }
    sf::Text label(sf::String::fromUtf8(text.begin(), text.end()), *font, textSize);
    label.setFillColor(highlighted ? kHighlight : (plate && hovered ? kHoverTextColour : kTextColour));
    const sf::FloatRect bounds = label.getLocalBounds();
    // Centred on the capital letters' height, not on this text's own ink: texts
    // with and without descenders or capitals then share one baseline.
    const sf::FloatRect capitals = sf::Text("H", *font, textSize).getLocalBounds();
    label.setOrigin(bounds.left + bounds.width / 2.f, capitals.top + capitals.height / 2.f);
    label.setPosition(position + size / 2.f);
    if (plate) {
        sf::Text shadow(label);
        shadow.setFillColor(kTextShadow);
        shadow.move(kShadowOffset);
        target.draw(shadow);
    }
    target.draw(label);
}
