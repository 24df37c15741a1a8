#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/BestTimes.h"
#include "gameplay/Match.h"
#include "gameplay/RoundRecord.h"
#include "gui/Widget.h"

// The last round's result over the menu picture: who won and how long each
// player lasted, in their colours; or a decided match's, with each player's
// points. It keeps its own copy of what it shows; the font is shared.
class RoundResults : public Widget {
public:
    // Right of the buttons, clear of the menu picture's title, of the options
    // and credits buttons' places, and no taller than its lines.
    static constexpr float kPanelLeft = 1180.f;
    static constexpr float kPanelTop = 470.f;
    static constexpr float kPanelWidth = 560.f;

    // `withTakedowns` adds each player's takedowns to its line, for games with deflect on;
    // `best`, a lone player's best time on the map after the round, a line of its own.
    RoundResults(RoundRecord round, std::shared_ptr<sf::Font> font, bool withTakedowns = false,
                 std::optional<BestTimes::Record> best = std::nullopt);
    RoundResults(const Match& match, std::shared_ptr<sf::Font> font, bool withTakedowns = false);

    // "Player 2 wins", or the tied players: "Players 1 and 3 tie".
    static std::string Headline(const RoundRecord& round);
    // "Player 1:  12.3 s", and with takedowns "Player 1:  12.3 s, 2 takedowns".
    static std::string EntryLine(const RoundRecord::Entry& entry, bool withTakedowns);
    // "Player 2 wins the match"; no winner, no headline.
    static std::string MatchHeadline(const Match& match);
    // "Player 1:  2 points, 45.2 s", and with takedowns "Player 1:  2 points, 1 takedown, 45.2 s".
    static std::string StandingLine(const Match::Standing& standing, bool withTakedowns);
    // "New best: 42.1 s" when the round set it, else "best 42.1 s".
    static std::string BestLine(const BestTimes::Record& best);

    struct Line {
        std::string text;
        sf::Color colour;
    };

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

    // The round shown; empty for a match.
    const RoundRecord round;
    const std::string headline;
    const sf::Color headlineColour;
    const std::vector<Line> lines;

private:
    std::shared_ptr<sf::Font> font;
};
