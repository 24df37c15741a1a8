#include "core/PlayerNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

TEST(PlayerNames, PlayersAreNumberedFromOneInTheirSectionsAndWhatTheySee) {
    const struct {
        int player;
        const char* number;
        const char* section;
    } cases[] = {
        {0, "1", "player1"},
        {1, "2", "player2"},
        {kMaxPlayers - 1, "4", "player4"},
        // A map's player number past the bindings still reads as a number, not a wrapped one.
        {INT_MAX, "2147483648", "player2147483648"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(PlayerNumber(entry.player), entry.number) << "player " << entry.player;
        EXPECT_EQ(PlayerSection(entry.player), entry.section) << "player " << entry.player;
    }
}

TEST(PlayerNames, TheActionsAreSixDistinctNamesWithTheDirectionsFirst) {
    const std::set<std::string> distinct(PlayerAction::kAll.begin(), PlayerAction::kAll.end());
    EXPECT_EQ(distinct.size(), PlayerAction::kAll.size());
    // The screens read the first four as the move keys.
    const char* const directions[] = {PlayerAction::kUp, PlayerAction::kLeft, PlayerAction::kDown,
                                      PlayerAction::kRight};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(PlayerAction::kAll[i], directions[i]);
    }
    EXPECT_STREQ(PlayerAction::kAll[4], "deflect");
    EXPECT_STREQ(PlayerAction::kAll[5], "dash");
}
