#include "rendering/PlayerColours.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

const sf::Color kGrey(160, 160, 160);
// Pixels this far from grey show their hue well enough to compare.
const int kColourful = 40;

// A colour's hue as the differences of red and green from blue. Mixing a
// colour with black or white keeps their direction, so every shade of the
// avatar's body, its arrow and its pips points the same way as its colour.
sf::Vector2f HueOf(sf::Color colour) {
    return {static_cast<float>(colour.r) - colour.b, static_cast<float>(colour.g) - colour.b};
}

// The sine of the angle between two hues.
float HueApart(sf::Vector2f a, sf::Vector2f b) {
    return std::fabs(a.x * b.y - a.y * b.x) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
}

TEST(PlayerColour, EachPlayersColourIsTheHueOfThatPlayersAvatar) {
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE("player " + std::to_string(id + 1));
        sf::Image avatar;
        const std::string path =
            std::string(TANDREL_SOURCE_DIR) + "/assets/Players/Player" + std::to_string(id + 1) + ".png";
        ASSERT_TRUE(avatar.loadFromFile(path));
        const sf::Vector2f hue = HueOf(PlayerColour(id));
        int compared = 0;
        float worst = 0.f;
        for (unsigned int y = 0; y < avatar.getSize().y; ++y) {
            for (unsigned int x = 0; x < avatar.getSize().x; ++x) {
                const sf::Color pixel = avatar.getPixel(x, y);
                if (pixel.a != 255 ||
                    std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) < kColourful) {
                    continue;
                }
                ++compared;
                worst = std::max(worst, HueApart(HueOf(pixel), hue));
            }
        }
        EXPECT_GT(compared, 500) << "the avatar shows its colour";
        EXPECT_LT(worst, 0.1f);
    }
}

struct NumberCase {
    int playerId;
    bool grey;
};

TEST(PlayerColour, NumbersBeyondTheFourPlayersAreGrey) {
    const std::vector<NumberCase> cases = {{INT_MIN, true}, {-1, true}, {0, false}, {3, false}, {4, true},
                                           {INT_MAX, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerColour(c.playerId) == kGrey, c.grey) << c.playerId;
    }
}

}  // namespace
