/*
 * Draws a grid of key caps, a row for each player and a column for each action, from a stored copy
 * of the keyboard. Show replaces that copy and recounts the held keys; draw and Lit only read it,
 * so the caps and the count in one frame come from the same reading. Bindings are not stored:
 * BoundKey looks them up in the settings for each cap.
 */
#include "states/KeyTestPanel.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <algorithm>
#include <string>

#include "core/KeyLabels.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "rendering/PlayerColours.h"
#include "rendering/TextDrawing.h"

namespace {

// Laid out on the 1920 x 1080 field.
const float kLeft = 260.f;
const float kNameWidth = 200.f;
const float kTitleTop = 60.f;
const float kFirstRowTop = 220.f;
const float kRowHeight = 110.f;
const sf::Vector2f kCapSize(180.f, 64.f);
const float kCapGap = 20.f;
const float kActionTop = -30.f;
// Follows the number of rows, so each further player pushes the count, and the advice below it,
// down by 110.
const float kCountTop = kFirstRowTop + kMaxPlayers * kRowHeight + 10.f;
const float kAdviceTop = kCountTop + 70.f;
const float kAdviceLineGap = 38.f;
const float kCentreX = 960.f;
const unsigned int kTitleSize = 56;
const unsigned int kNameSize = 30;
const unsigned int kActionSize = 20;
const unsigned int kCapTextSize = 28;
const unsigned int kCountSize = 34;
const unsigned int kAdviceSize = 24;
const float kEdge = 3.f;

const sf::Color kTitle(255, 255, 255);
const sf::Color kMuted(150, 160, 176);
const sf::Color kCapFace(58, 65, 79);
const sf::Color kCapEdge(96, 106, 124);
const sf::Color kCapText(230, 235, 244);
const sf::Color kLitText(20, 20, 24);
const sf::Color kAdviceText(210, 216, 226);

// The top left corner of a cap, its edge included: player 1, action 2 gives x = 260 + 200 + 2 *
// 200 = 860 and y = 220 + 110 = 330.
sf::Vector2f CapPosition(int player, int action) {
    return {kLeft + kNameWidth + action * (kCapSize.x + kCapGap), kFirstRowTop + player * kRowHeight};
}

// Empty when the player has no section in the settings or the action has no key there. Looking up
// with find keeps a missing entry from being added to the settings merely by drawing. The action
// indexes kAll directly, so it must lie within it.
std::optional<sf::Keyboard::Key> BoundKey(int player, int action) {
    const auto& keybinds = SettingsManager::Instance()->keybinds;
    const auto bindings = keybinds.find(PlayerSection(player));
    if (bindings == keybinds.end()) {
        return std::nullopt;
    }
    const auto key = bindings->second.find(PlayerAction::kAll[static_cast<std::size_t>(action)]);
    if (key == bindings->second.end()) {
        return std::nullopt;
    }
    return key->second;
}

}  // namespace

// Needs exactly one line break: draw splits the text at the first one and places the two halves as
// separate centred lines.
const char* const KeyTestPanel::kAdvice =
    "Many keyboards cannot report more than a few keys held together: past that a key silently does nothing.\n"
    "Hold every player's keys at once here. If one stays dark, give a set keys further apart, or play on a pad.";

KeyTestPanel::KeyTestPanel(std::shared_ptr<sf::Font> font) : font(std::move(font)) {}

void KeyTestPanel::Show(const KeyboardState& now) {
    keyboard = now;
    held = 0;
    // Unknown is -1 in SFML and KeyCount is one past the last key, so the loop takes in the
    // unnamed keys as a single code as well as each named one.
    for (int code = sf::Keyboard::Unknown; code < sf::Keyboard::KeyCount; ++code) {
        if (keyboard.IsDown(static_cast<sf::Keyboard::Key>(code))) {
            ++held;
        }
    }
    // Only ever rises while the panel lives: after readings of 3, 5 and 2 keys, held is 2 and
    // mostHeld is 5.
    mostHeld = std::max(mostHeld, held);
}

// An action without a key is never lit, and two actions bound to the same key light together.
bool KeyTestPanel::Lit(int player, int action) const {
    const auto key = BoundKey(player, action);
    return key && keyboard.IsDown(*key);
}

void KeyTestPanel::handleEvent(const sf::Event&) {}

void KeyTestPanel::draw(sf::RenderTarget& target) const {
    DrawTextLine(target, font.get(), "Test keys", kTitleSize, kTitle, {kCentreX, kTitleTop}, TextAlign::Centre);
    for (int player = 0; player < kMaxPlayers; ++player) {
        DrawPlayer(target, player);
    }
    DrawTextLine(target, font.get(),
                 "Keys held now: " + std::to_string(held) + "     Most at once: " + std::to_string(mostHeld),
                 kCountSize, kTitle, {kCentreX, kCountTop}, TextAlign::Centre);
    const std::string advice = kAdvice;
    const std::size_t lineBreak = advice.find('\n');
    DrawTextLine(target, font.get(), advice.substr(0, lineBreak), kAdviceSize, kAdviceText, {kCentreX, kAdviceTop},
                 TextAlign::Centre);
    DrawTextLine(target, font.get(), advice.substr(lineBreak + 1), kAdviceSize, kAdviceText,
                 {kCentreX, kAdviceTop + kAdviceLineGap}, TextAlign::Centre);
}

void KeyTestPanel::DrawPlayer(sf::RenderTarget& target, int player) const {
    const sf::Color colour = PlayerColour(player);
    const float rowTop = kFirstRowTop + player * kRowHeight;
    // Centres the name on the caps by its text size: (64 - 30) / 2 puts it 17 below the row's top.
    DrawTextLine(target, font.get(), "Player " + PlayerNumber(player), kNameSize, colour,
                 {kLeft, rowTop + (kCapSize.y - kNameSize) / 2.f});
    for (int action = 0; action < static_cast<int>(PlayerAction::kAll.size()); ++action) {
        const sf::Vector2f at = CapPosition(player, action);
        // The action names head the columns, so they are drawn once, 30 above the first row's
        // caps.
        if (player == 0) {
            DrawTextLine(target, font.get(), PlayerAction::kAll[static_cast<std::size_t>(action)], kActionSize, kMuted,
                         {at.x + kCapSize.x / 2.f, at.y + kActionTop}, TextAlign::Centre);
        }
        const bool lit = Lit(player, action);
        // The outline grows outwards, so the face is 174 by 58, set in by 3 on each side, and the
        // finished cap covers 180 by 64.
        sf::RectangleShape cap(kCapSize - sf::Vector2f(2 * kEdge, 2 * kEdge));
        cap.setPosition(at + sf::Vector2f(kEdge, kEdge));
        cap.setFillColor(lit ? colour : kCapFace);
        cap.setOutlineThickness(kEdge);
        cap.setOutlineColor(lit ? colour : kCapEdge);
        target.draw(cap);
        const auto key = BoundKey(player, action);
        // A dash marks an action with no key. Lit caps take the player's colour as their face,
        // hence the dark lettering on them.
        DrawTextLine(target, font.get(), key ? KeyLabel(*key) : "-", kCapTextSize, lit ? kLitText : kCapText,
                     {at.x + kCapSize.x / 2.f, at.y + (kCapSize.y - kCapTextSize) / 2.f}, TextAlign::Centre);
    }
}
