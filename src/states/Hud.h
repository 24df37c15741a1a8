#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/RoundRecord.h"

#include "gui/Widget.h"
#include "rendering/ShapeBatch.h"
#include "rendering/TextBatch.h"

// The badges along the top edge in play: one per player, in the player's
// colour, with its number and its seconds this round ("P1 2.2 s") on the left
// and, on the right, whether it is still in ("IN") or out ("OUT"), apart from
// the time so that the two do not read as "in 2.2 s".
// It reads the round it is given, which must outlive it, and shares the font.
// The badges go out as one draw for their insides and one for their edges,
// then one for every badge's text and mark: the badges never overlap, so that
// is the picture of drawing badge by badge. Shapes and lines are built again
// only when what they show changes (a time shows tenths of a second, so the
// lines stay the same for several frames); otherwise the ones built are drawn
// again as they are.
class Hud : public Widget {
public:
    static constexpr float kBadgeWidth = 200.f;
    static constexpr float kBadgeHeight = 36.f;
    static constexpr float kBadgeGap = 16.f;
    static constexpr float kTop = 4.f;

    // `deflectBars` shows each badge's deflect recovery, for games with deflect
    // on; `pips` (in a match, the rounds needed to win) shows each player's
    // points as that many pips under its badge, filled for the rounds taken.
    // `best`, for a lone player, is the best time on the map so far, shown under its badge.
    Hud(const RoundRecord& round, std::shared_ptr<sf::Font> font, bool deflectBars = false, unsigned int pips = 0,
        std::optional<float> best = std::nullopt);

    // Where the badge of the index-th player of `count` sits.
    static sf::FloatRect BadgeArea(std::size_t index, std::size_t count);
    // The badge of one player in the given area, the text on its left and the mark on its right.
    static sf::RectangleShape Badge(const RoundRecord::Entry& entry, const sf::FloatRect& area);
    static std::string BadgeText(const RoundRecord::Entry& entry);
    static std::string BadgeMark(const RoundRecord::Entry& entry);
    static sf::Color TextColour(const RoundRecord::Entry& entry);
    static sf::Color MarkColour(const RoundRecord::Entry& entry);
    static sf::Vector2f TextPosition(const sf::FloatRect& area);
    // The mark's right edge.
    static sf::Vector2f MarkPosition(const sf::FloatRect& area);
    static constexpr unsigned int kTextSize = 20;
    // The strip along a badge's foot that fills as the player's deflect key recovers.
    static sf::RectangleShape DeflectBar(const RoundRecord::Entry& entry, const sf::FloatRect& area);
    // The index-th pip under a badge: filled in the player's colour for a round taken.
    static sf::RectangleShape Pip(const RoundRecord::Entry& entry, const sf::FloatRect& area, int index);
    static constexpr float kPipSize = 8.f;
    static constexpr float kPipStep = 12.f;
    // How long a takedown stays announced under the badges.
    static constexpr float kNoticeSeconds = 2.f;
    // "P2 took out P3", for the takedowns of the last kNoticeSeconds, oldest first.
    static std::vector<RoundRecord::Takedown> ShownTakedowns(const RoundRecord& round);
    static std::string NoticeText(const RoundRecord::Takedown& takedown);
    // "best 42.1 s", and where it stands: under the badge, from its text's left edge.
    static std::string BestText(float seconds);
    static sf::Vector2f BestPosition(const sf::FloatRect& area);
    static constexpr unsigned int kBestTextSize = 18;

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    // What the badges' shapes are built from: the target's view, and each
    // player's colour, whether it is out, its deflect recovery and its points
    // as far as they are shown.
    std::vector<float> ShapeFigures(const sf::RenderTarget& target) const;
    // What the lines are built from: each badge's text, and whether its player is out.
    std::string TextFigures() const;
    void BuildShapes(const sf::RenderTarget& target) const;
    void BuildTexts() const;
    void DrawNotices(sf::RenderTarget& target) const;

    const RoundRecord& round;
    std::shared_ptr<sf::Font> font;
    bool deflectBars;
    unsigned int pips;
    std::optional<float> best;
    // Drawing changes nothing shown, but what it built is kept between frames.
    mutable ShapeBatch badges;
    mutable TextBatch texts;
    mutable std::vector<float> shapesBuiltFrom;
    mutable std::optional<std::string> textsBuiltFrom;
};
