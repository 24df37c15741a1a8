#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>
#include <string>

#include "gameplay/Match.h"
#include "gui/Widget.h"

// Over the arena during a match: the 3-2-1 countdown in large digits before
// each round, and between rounds who took the one just played. Draws nothing
// while a round runs. The match must outlive it; the font is shared.
class MatchBanner : public Widget {
public:
    static constexpr unsigned int kDigitSize = 240;
    static constexpr unsigned int kRoundSize = 64;

    MatchBanner(const Match& match, std::shared_ptr<sf::Font> font);

    // "3", "2", "1" in the countdown; "Player 2 takes the round" or
    // "Nobody takes the round" between rounds, "Player 2 wins the match"
    // after the deciding one; empty while a round runs.
    static std::string Text(const Match& match);
    // The colour of the player named, or white.
    static sf::Color Colour(const Match& match);

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    const Match& match;
    std::shared_ptr<sf::Font> font;
};
