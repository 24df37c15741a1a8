/*
 * Puts the result of a round or a match into words and draws it on an opaque panel. Both
 * constructors settle the headline, its colour and the lines up front through the static text
 * methods, so drawing works from that copy and later play cannot alter it. Drawing then derives
 * the panel's height and the text positions from the number of lines.
 */
#include "states/RoundResults.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "rendering/PlayerColours.h"
#include "rendering/TextDrawing.h"

namespace {
// Opaque, so the menu picture's sprites do not show between the lines.
const sf::Color kPanelFill(10, 10, 20);
// Headline colour when no single player can lend theirs: a shared win, or a match without a
// winner.
const sf::Color kTieColour(255, 255, 255);
const sf::Color kBestColour(200, 200, 210);
const sf::Color kNewBestColour(255, 200, 40);
const unsigned int kHeadlineSize = 48;
const unsigned int kLineSize = 30;
// Kept in full above the headline and on both sides of the text, and by half below the last line.
const float kPadding = 24.f;
const float kLineSpacing = 44.f;
}  // namespace

namespace {

sf::Color HeadlineColour(const RoundRecord& round) {
    const auto winners = round.Winners();
    return winners.size() == 1 ? PlayerColour(winners.front().playerId) : kTieColour;
}

// One line per entry in the round's own order, in that player's colour; the best time, if there is
// one, comes last.
std::vector<RoundResults::Line> RoundLines(const RoundRecord& round, bool withTakedowns,
                                           const std::optional<BestTimes::Record>& best) {
    std::vector<RoundResults::Line> lines;
    for (const RoundRecord::Entry& entry : round.entries) {
        lines.push_back({RoundResults::EntryLine(entry, withTakedowns), PlayerColour(entry.playerId)});
    }
    if (best) {
        lines.push_back({RoundResults::BestLine(*best), best->setNow ? kNewBestColour : kBestColour});
    }
    return lines;
}

std::vector<RoundResults::Line> MatchLines(const Match& match, bool withTakedowns) {
    std::vector<RoundResults::Line> lines;
    for (const Match::Standing& standing : match.standings) {
        lines.push_back({RoundResults::StandingLine(standing, withTakedowns), PlayerColour(standing.playerId)});
    }
    return lines;
}

// Only exactly 1 takes the singular, so 0 gives "0 points".
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Members are initialised in the order the header declares them, not as listed here: `round` must
// stay declared before the headline, its colour and the lines, which read it after `shown` has
// been moved into it.
RoundResults::RoundResults(RoundRecord shown, std::shared_ptr<sf::Font> font, bool withTakedowns,
                           std::optional<BestTimes::Record> best)
    : round(std::move(shown)),
      headline(Headline(round)),
      headlineColour(HeadlineColour(round)),
      lines(RoundLines(round, withTakedowns, best)),
      font(std::move(font)) {}

RoundResults::RoundResults(const Match& match, std::shared_ptr<sf::Font> font, bool withTakedowns)
    : headline(MatchHeadline(match)),
      headlineColour(match.winner ? PlayerColour(*match.winner) : kTieColour),
      lines(MatchLines(match, withTakedowns)),
      font(std::move(font)) {}

std::string RoundResults::MatchHeadline(const Match& match) {
    // The winner is tested for being there, not for its value, so player id 0 still gives "Player
    // 1 wins the match"; ids count from 0, the text from 1.
    return match.winner ? "Player " + std::to_string(*match.winner + 1) + " wins the match" : "";
}

std::string RoundResults::StandingLine(const Match::Standing& standing, bool withTakedowns) {
    std::string line = "Player " + std::to_string(standing.playerId + 1) + ":  " +
                       Counted(standing.points, "point", "points") + ", ";
    if (withTakedowns) {
        line += Counted(standing.takedowns, "takedown", "takedowns") + ", ";
    }
    return line + FormatSeconds(standing.seconds);
}

std::string RoundResults::Headline(const RoundRecord& round) {
    const auto winners = round.Winners();
    if (winners.size() == 1) {
        return "Player " + std::to_string(winners.front().playerId + 1) + " wins";
    }
    std::string names;
    for (std::size_t i = 0; i < winners.size(); ++i) {
        // Nothing goes before the first name, " and " before the last and ", " before those
        // between: ids 0, 1 and 3 give "1, 2 and 4".
        names += (i == 0 ? "" : i + 1 == winners.size() ? " and " : ", ") + std::to_string(winners[i].playerId + 1);
    }
    return "Players " + names + " tie";
}

std::string RoundResults::EntryLine(const RoundRecord::Entry& entry, bool withTakedowns) {
    std::string line = "Player " + std::to_string(entry.playerId + 1) + ":  " + FormatSeconds(entry.seconds);
    if (withTakedowns) {
        line += ", " + Counted(entry.takedowns, "takedown", "takedowns");
    }
    return line;
}

std::string RoundResults::BestLine(const BestTimes::Record& best) {
    return (best.setNow ? "New best: " : "best ") + FormatSeconds(best.seconds);
}

// The panel takes no input, so events pass without effect.
void RoundResults::handleEvent(const sf::Event&) {}

void RoundResults::draw(sf::RenderTarget& target) const {
    // With two lines, firstLine is 24 + 48 * 1.6 = 100.8 and the height 100.8 + 88 + 12 = 200.8.
    const float firstLine = kPadding + kHeadlineSize * 1.6f;
    const float height = firstLine + static_cast<float>(lines.size()) * kLineSpacing + kPadding * 0.5f;
    sf::RectangleShape panel({kPanelWidth, height});
    panel.setPosition(kPanelLeft, kPanelTop);
    panel.setFillColor(kPanelFill);
    target.draw(panel);
    const float centreX = kPanelLeft + kPanelWidth * 0.5f;
    const float textWidth = kPanelWidth - 2 * kPadding;
    DrawTextLine(target, font.get(), headline, FittingSize(font.get(), headline, kHeadlineSize, textWidth),
                 headlineColour, {centreX, kPanelTop + kPadding}, TextAlign::Centre);
    float y = kPanelTop + firstLine;
    for (const Line& line : lines) {
        // Each text is sized on its own against the 512 left between the paddings, while y moves
        // on by a fixed 44 whatever size comes back.
        DrawTextLine(target, font.get(), line.text, FittingSize(font.get(), line.text, kLineSize, textWidth),
                     line.colour, {centreX, y}, TextAlign::Centre);
        y += kLineSpacing;
    }
}
