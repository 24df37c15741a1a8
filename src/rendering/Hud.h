#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>

#include "gui/Widget.h"

class RoundRecord;

// The badges along the top edge in play: one per player, in the player's
// colour, with its number, whether it is still in, and its seconds this round.
// It reads the round it is given, which must outlive it, and shares the font.
class Hud : public Widget {
public:
    static constexpr float kBadgeWidth = 200.f;
    static constexpr float kBadgeHeight = 36.f;
    static constexpr float kBadgeGap = 16.f;
    static constexpr float kTop = 4.f;
    // The badges are centred on this x; the spawner lamps nearest the top edge
    // stand at x 52 and 1852, well outside four badges.
    static constexpr float kCentreX = 960.f;

    Hud(const RoundRecord& round, std::shared_ptr<sf::Font> font);

    // Where the badge of the index-th player of `count` sits.
    static sf::FloatRect BadgeArea(std::size_t index, std::size_t count);

    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;

private:
    const RoundRecord& round;
    std::shared_ptr<sf::Font> font;
};
