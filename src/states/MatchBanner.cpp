/*
 * Turns the phase of a match into a line of text with its colour and size, and draws it centred in
 * the current view. Nothing is kept between frames: each draw asks the match again, so the banner
 * needs no word of a change.
 */
#include "states/MatchBanner.h"

#include <SFML/Graphics/View.hpp>

#include "rendering/PlayerColours.h"
#include "rendering/TextDrawing.h"

namespace {
const sf::Color kNeutral(255, 255, 255);

std::string PlayerName(int playerId) {
    return "Player " + std::to_string(playerId + 1);
}
}  // namespace

MatchBanner::MatchBanner(const Match& match, std::shared_ptr<sf::Font> font) : match(match), font(std::move(font)) {}

std::string MatchBanner::Text(const Match& match) {
    switch (match.phase) {
    case Match::Phase::Countdown:
        return std::to_string(match.CountdownDigit());
    case Match::Phase::Intermission:
        // A match winner is announced ahead of the round's, so the deciding round names the match.
        if (match.winner) {
            return PlayerName(*match.winner) + " wins the match";
        }
        return match.roundWinner ? PlayerName(*match.roundWinner) + " takes the round" : "Nobody takes the round";
    default:
        return "";
    }
}

sf::Color MatchBanner::Colour(const Match& match) {
    if (match.phase == Match::Phase::Intermission && match.roundWinner) {
        return PlayerColour(*match.roundWinner);
    }
    return kNeutral;
}

void MatchBanner::handleEvent(const sf::Event&) {}

void MatchBanner::draw(sf::RenderTarget& target) const {
    const std::string text = Text(match);
    if (text.empty()) {
        return;
    }
    const unsigned int size = match.phase == Match::Phase::Countdown ? kDigitSize : kRoundSize;
    // The area in view, so a scaled window centres it on the arena too.
    const sf::View& view = target.getView();
    // Raised by 0.6 of the text size, so the line sits about the centre: 144 units for a digit of
    // 240, 38.4 for a line of 64.
    const sf::Vector2f top(view.getCenter().x, view.getCenter().y - static_cast<float>(size) * 0.6f);
    DrawTextLine(target, font.get(), text, size, Colour(match), top, TextAlign::Centre);
}
