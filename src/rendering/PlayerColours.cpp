#include "rendering/PlayerColours.h"

#include <array>

namespace {
// The avatars' own body colours, so a badge matches the player it stands for.
const std::array<sf::Color, 4> kPlayerColours = {{
    {222, 62, 62},
    {58, 124, 232},
    {72, 192, 92},
    {176, 96, 232},
}};
const sf::Color kUnknownPlayer(160, 160, 160);
}  // namespace

sf::Color PlayerColour(int playerId) {
    if (playerId < 0 || playerId >= static_cast<int>(kPlayerColours.size())) {
        return kUnknownPlayer;
    }
    return kPlayerColours[static_cast<std::size_t>(playerId)];
}
