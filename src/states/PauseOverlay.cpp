/*
 * Draws the pause text, or the one about a missing pad, over a dimmed view, and passes Enter on to
 * the play state. It keeps nothing of its own about the pause: each draw reads the play state
 * again, and a missing pad takes precedence over a plain pause.
 */
#include "states/PauseOverlay.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include "core/KeyNames.h"
#include "core/SettingsManager.h"
#include "rendering/TextDrawing.h"
#include "states/PlayState.h"

namespace {
const sf::Color kDim(0, 0, 0, 150);
const sf::Color kTitle(255, 255, 255);
const sf::Color kHint(210, 210, 210);
const unsigned int kTitleSize = 72;
const unsigned int kHintSize = 28;
}  // namespace

PauseOverlay::PauseOverlay(PlayState& play, std::shared_ptr<sf::Font> font)
    : play(play), font(std::move(font)) {}

void PauseOverlay::handleEvent(const sf::Event& event) {
    // Enter counts only while a player waits for a pad; in a plain pause it does nothing here.
    if (play.padWait && event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Enter) {
        play.GiveKeysToWaitingPlayer();
    }
}

void PauseOverlay::draw(sf::RenderTarget& target) const {
    if (!play.Halted()) {
        return;
    }
    // The area in view, not the target's pixels: a scaled window shows the
    // whole field in fewer pixels than the field has.
    const sf::View& view = target.getView();
    sf::RectangleShape dim(view.getSize());
    // A rectangle is placed by its top-left corner, half a view away from the centre.
    dim.setPosition(view.getCenter() - view.getSize() * 0.5f);
    dim.setFillColor(kDim);
    target.draw(dim);
    const float centreX = view.getCenter().x;
    // The title starts one title size above the centre and the hint 1.5 sizes below that, so with
    // 72 the hint begins 36 units under the centre.
    const float top = view.getCenter().y - kTitleSize;
    if (play.padWait) {
        // Pads and players count from 0 in the code and from 1 on screen.
        const std::string pad = std::to_string(play.padWait->pad + 1);
        const std::string player = std::to_string(play.padWait->player + 1);
        DrawTextLine(target, font.get(), "Player " + player + " has no pad", kTitleSize, kTitle, {centreX, top},
                     TextAlign::Centre);
        DrawTextLine(target, font.get(), "Plug pad " + pad + " in to play on, or press Enter to give Player " +
                                             player + " their keys",
                     kHintSize, kHint, {centreX, top + kTitleSize * 1.5f}, TextAlign::Centre);
        return;
    }
    DrawTextLine(target, font.get(), "Paused", kTitleSize, kTitle, {centreX, top}, TextAlign::Centre);
    // The lookup throws for a key without an entry, so the pause key must be one that nameByKey
    // lists.
    const std::string pauseKey = nameByKey.at(SettingsManager::Instance()->pauseKey);
    DrawTextLine(target, font.get(), pauseKey + ": resume     Space: menu     Escape: quit", kHintSize, kHint,
                 {centreX, top + kTitleSize * 1.5f}, TextAlign::Centre);
}
