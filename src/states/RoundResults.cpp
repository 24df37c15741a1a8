#include "states/RoundResults.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "rendering/PlayerColours.h"
#include "rendering/TextDrawing.h"

namespace {
// Opaque, so the menu picture's sprites do not show between the lines.
const sf::Color kPanelFill(10, 10, 20);
const sf::Color kTieColour(255, 255, 255);
const unsigned int kHeadlineSize = 48;
const unsigned int kLineSize = 30;
const float kPadding = 24.f;
const float kLineSpacing = 44.f;
}  // namespace

RoundResults::RoundResults(RoundRecord round, std::shared_ptr<sf::Font> font)
    : round(std::move(round)), font(std::move(font)) {}

std::string RoundResults::Headline(const RoundRecord& round) {
    const auto winners = round.Winners();
    if (winners.size() == 1) {
        return "Player " + std::to_string(winners.front().playerId + 1) + " wins";
    }
    std::string names;
    for (std::size_t i = 0; i < winners.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == winners.size() ? " and " : ", ") + std::to_string(winners[i].playerId + 1);
    }
    return "Players " + names + " tie";
}

void RoundResults::handleEvent(const sf::Event&) {}

void RoundResults::draw(sf::RenderTarget& target) const {
    const float firstLine = kPadding + kHeadlineSize * 1.6f;
    const float height = firstLine + static_cast<float>(round.entries.size()) * kLineSpacing + kPadding * 0.5f;
    sf::RectangleShape panel({kPanelWidth, height});
    panel.setPosition(kPanelLeft, kPanelTop);
    panel.setFillColor(kPanelFill);
    target.draw(panel);
    const float centreX = kPanelLeft + kPanelWidth * 0.5f;
    const auto winners = round.Winners();
    const sf::Color headlineColour = winners.size() == 1 ? PlayerColour(winners.front().playerId) : kTieColour;
    DrawTextLine(target, font.get(), Headline(round), kHeadlineSize, headlineColour, {centreX, kPanelTop + kPadding},
                 TextAlign::Centre);
    float y = kPanelTop + firstLine;
    for (const RoundRecord::Entry& entry : round.entries) {
        DrawTextLine(target, font.get(),
                     "Player " + std::to_string(entry.playerId + 1) + ":  " + FormatSeconds(entry.seconds), kLineSize,
                     PlayerColour(entry.playerId), {centreX, y}, TextAlign::Centre);
        y += kLineSpacing;
    }
}
