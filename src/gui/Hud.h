#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <memory>
#include <string>

#include "gameplay/RoundRecord.h"

#include "gui/Widget.h"
#include "rendering/ShapeBatch.h"

// The badges along the top edge in play: one per player, in the player's
// colour, with its number and its seconds this round ("P1 2.2 s") on the left
// and, on the right, whether it is still in ("IN") or out ("OUT"), apart from
// the time so that the two do not read as "in 2.2 s".
// It reads the round it is given, which must outlive it, and shares the font.
// The badges go out as one draw for their insides and one for their edges,
// then each badge's text and mark: the badges never overlap, so that is the picture of
// drawing badge by badge.
class Hud : public Widget {
public:
    static constexpr float kBadgeWidth = 200.f;
    static constexpr float kBadgeHeight = 36.f;
    static constexpr float kBadgeGap = 16.f;
    static constexpr float kTop = 4.f;

    Hud(const RoundRecord& round, std::shared_ptr<sf::Font> font);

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

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    const RoundRecord& round;
    std::shared_ptr<sf::Font> font;
    // Drawing keeps no state, but the vertex stores are kept between frames.
    mutable ShapeBatch badges;
};
