/*
 * Hands made-up keyboard states to a key test panel and checks which player and action caps it
 * lights and how many keys it counts. The tests compare the whole set of lit caps, so one lit by
 * mistake fails like one left dark. Shipped keys are bound first, since the expected pairs depend
 * on them.
 */
#include "states/KeyTestPanel.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "support/ScriptedKeyboard.h"

namespace {

KeyboardState Holding(const std::vector<sf::Keyboard::Key>& keys) {
    KeyboardState keyboard;
    for (const sf::Keyboard::Key key : keys) {
        keyboard.SetDown(key, true);
    }
    return keyboard;
}

// Which player's which actions the panel lights.
std::set<std::pair<int, int>> LitCaps(const KeyTestPanel& panel) {
    std::set<std::pair<int, int>> lit;
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (int action = 0; action < static_cast<int>(PlayerAction::kAll.size()); ++action) {
            if (panel.Lit(player, action)) {
                lit.insert({player, action});
            }
        }
    }
    return lit;
}

TEST(KeyTestPanel, LightsExactlyTheHeldKeysOfEveryPlayerAndCountsEveryKeyHeld) {
    BindShippedKeys();
    KeyTestPanel panel(nullptr);
    panel.Show(KeyboardState());
    EXPECT_TRUE(LitCaps(panel).empty());
    EXPECT_EQ(panel.HeldCount(), 0);

    // Player 1's up, player 2's dash, player 3's left, player 4's deflect, and
    // two keys nobody plays with (one of them one the game has no name for).
    panel.Show(Holding({sf::Keyboard::W, sf::Keyboard::RShift, sf::Keyboard::J, sf::Keyboard::Numpad7,
                        sf::Keyboard::F5, sf::Keyboard::Unknown}));
    // Players and actions count from 0, so player 2's dash is {1, 5}. F5 and Unknown light nothing
    // yet still count: four caps, six keys.
    EXPECT_EQ(LitCaps(panel), (std::set<std::pair<int, int>>{{0, 0}, {1, 5}, {2, 1}, {3, 4}}));
    EXPECT_EQ(panel.HeldCount(), 6);
    EXPECT_EQ(panel.MostHeld(), 6);

    panel.Show(Holding({sf::Keyboard::D}));
    EXPECT_EQ(LitCaps(panel), (std::set<std::pair<int, int>>{{0, 3}})) << "let go: dark again";
    EXPECT_EQ(panel.HeldCount(), 1);
    EXPECT_EQ(panel.MostHeld(), 6) << "the most held at once stays";
}

TEST(KeyTestPanel, AKeyChangedInTheSettingsLightsInItsNewPlace) {
    BindShippedKeys();
    KeyTestPanel panel(nullptr);
    // Changed after the panel was built, so Show has to go by the current settings. Up is held too
    // and must light nothing.
    SettingsManager::Instance()->keybinds["player2"]["up"] = sf::Keyboard::T;
    panel.Show(Holding({sf::Keyboard::T, sf::Keyboard::Up}));
    EXPECT_EQ(LitCaps(panel), (std::set<std::pair<int, int>>{{1, 0}}));
}

}  // namespace
