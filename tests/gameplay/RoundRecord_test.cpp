/*
 * Checks the bookkeeping of a round: how long each player lasted, who is out, who leads, who took
 * out whom and how far each deflect has recovered. The tests hand the players to Start, then
 * switch their active flags and call Advance once a frame. Advance notices the change, returns the
 * players that have just dropped out and adds time to those still in. Deflectors are attached only
 * where takedowns or recovery are checked, because the record reads both from them.
 */
#include "gameplay/RoundRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/Deflector.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"

namespace {

const float kFrame = 1.f / 60.f;
// A hundred and more frame times added up in single precision.
const float kSumTolerance = 1e-4f;

std::vector<std::shared_ptr<GameObject>> PlayersInPlay(std::size_t count) {
    std::vector<std::shared_ptr<GameObject>> players;
    for (std::size_t i = 0; i < count; ++i) {
        players.push_back(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
        // The record takes an inactive player as out, so players must be active before the first
        // Advance.
        players.back()->active = true;
    }
    return players;
}

// A deflector on each player. The objects go to the object registry, whose
// end releases the components that hold their owners.
std::vector<std::shared_ptr<Deflector>> DeflectorsFor(const std::vector<std::shared_ptr<GameObject>>& players) {
    std::vector<std::shared_ptr<Deflector>> deflectors;
    for (std::size_t i = 0; i < players.size(); ++i) {
        // The player id is the index in the list, counted from 0. Record entries, takenOutBy and
        // the takedowns all use this number.
        deflectors.push_back(std::make_shared<Deflector>(0, players[i], static_cast<int>(i)));
        players[i]->AddComponent(deflectors.back());
        GameObjectManager::Instance()->Add(players[i]);
    }
    return deflectors;
}

// The frame after which each player is taken out, or -1 for one who stays in.
struct RoundCase {
    const char* what;
    std::vector<int> outAfter;
    int frames;
    std::vector<int> framesLasted;
    // Ids of those with the longest time so far, which is filled even while the round still runs.
    std::vector<int> winners;
    bool over;
};

}  // namespace

TEST(RoundRecord, EachPlayerLastsTheFramesPlayedUntilItDroppedOutAndTheLongestWins) {
    // In the third case player 0 stops at 40 frames and player 1 reaches 100. Player 1 already
    // counts as the winner, yet the round is not over because it is still in. Equal times share
    // the win, as with 50 and 50 against 20.
    const std::vector<RoundCase> cases = {
        {"one player out after 90 frames", {90}, 120, {90}, {0}, true},
        {"the second lasts longer", {30, 75}, 100, {30, 75}, {1}, true},
        {"one still in", {40, -1}, 100, {40, 100}, {1}, false},
        {"two out in the same frame tie", {50, 50, 20}, 60, {50, 50, 20}, {0, 1}, true},
        {"out before the first frame", {0}, 10, {0}, {0}, true},
    };
    for (const RoundCase& round : cases) {
        SCOPED_TRACE(round.what);
        const auto players = PlayersInPlay(round.outAfter.size());
        RoundRecord record;
        record.Start(players);
        std::vector<std::shared_ptr<GameObject>> droppedOut;

        for (int frame = 0; frame < round.frames; ++frame) {
            for (std::size_t i = 0; i < players.size(); ++i) {
                // The flag drops before this frame's Advance, so the frame does not count for the
                // player: with 90, frames 0 to 89 are counted, which makes 90. With 0 the player
                // gets no time at all.
                if (round.outAfter[i] == frame) {
                    players[i]->active = false;
                }
            }
            // Collected over the whole round, so a player reported again in later frames would
            // make the count below too large.
            for (const auto& player : record.Advance(kFrame)) {
                droppedOut.push_back(player);
            }
        }

        ASSERT_EQ(record.entries.size(), players.size());
        std::size_t outCount = 0;
        for (std::size_t i = 0; i < players.size(); ++i) {
            EXPECT_NEAR(record.entries[i].seconds, round.framesLasted[i] * kFrame, kSumTolerance) << "player " << i;
            EXPECT_EQ(record.entries[i].out, round.outAfter[i] >= 0) << "player " << i;
            outCount += round.outAfter[i] >= 0 ? 1 : 0;
        }
        EXPECT_EQ(droppedOut.size(), outCount) << "each player is reported out once";
        EXPECT_EQ(record.Over(), round.over);
        std::vector<int> winners;
        for (const auto& winner : record.Winners()) {
            winners.push_back(winner.playerId);
        }
        EXPECT_EQ(winners, round.winners);
    }
}

TEST(RoundRecord, ARoundWithoutPlayersIsNeverOverAndHasNoWinner) {
    RoundRecord record;
    // With no players, "nobody is still in" holds trivially, so a round must have at least one
    // entry before it can be over.
    record.Start({});
    record.Advance(kFrame);

    EXPECT_FALSE(record.Over());
    EXPECT_TRUE(record.Winners().empty());
}

TEST(RoundRecord, StartingAgainForgetsTheLastRound) {
    const auto players = PlayersInPlay(1);
    RoundRecord record;
    record.Start(players);
    players[0]->active = false;
    record.Advance(kFrame);
    ASSERT_TRUE(record.Over());

    players[0]->active = true;
    // The same player object is used again, so any time or out flag found below could only be left
    // over in the record.
    record.Start(players);

    ASSERT_EQ(record.entries.size(), 1u);
    EXPECT_FALSE(record.entries[0].out);
    EXPECT_EQ(record.entries[0].seconds, 0.f);
    EXPECT_FALSE(record.Over());
}

TEST(RoundRecord, ATakeOutByARivalsBulletIsCreditedToThatRivalWithTheTimeItHappened) {
    const auto players = PlayersInPlay(4);
    const auto deflectors = DeflectorsFor(players);
    RoundRecord record;
    record.Start(players);
    record.Advance(kFrame);

    // Player 4 takes out players 1 and 2; a turret takes out player 3.
    players[0]->active = false;
    // takenOutBy counts from 0, so 3 means player 4. It is set before the Advance that sees the
    // drop, since that call gives the credit. Player 3 has no such mark, so nobody is credited for
    // it.
    deflectors[0]->takenOutBy = 3;
    record.Advance(kFrame);
    players[1]->active = false;
    deflectors[1]->takenOutBy = 3;
    players[2]->active = false;
    record.Advance(kFrame);
    // One more frame in which nobody drops out: the takedowns must not be counted again, while the
    // elapsed time runs on.
    record.Advance(kFrame);

    EXPECT_EQ(record.entries[0].takedowns, 0);
    EXPECT_EQ(record.entries[1].takedowns, 0);
    EXPECT_EQ(record.entries[2].takedowns, 0);
    EXPECT_EQ(record.entries[3].takedowns, 2);
    ASSERT_EQ(record.takedowns.size(), 2u);
    EXPECT_EQ(record.takedowns[0].by, 3);
    EXPECT_EQ(record.takedowns[0].of, 0);
    // The drop is seen in the second Advance, and the time includes that frame: 2 / 60 s. The
    // tolerance is far below one frame, so being a frame off would fail.
    EXPECT_NEAR(record.takedowns[0].at, 2 * kFrame, kSumTolerance);
    EXPECT_EQ(record.takedowns[1].of, 1);
    EXPECT_NEAR(record.takedowns[1].at, 3 * kFrame, kSumTolerance);
    EXPECT_NEAR(record.elapsed, 4 * kFrame, kSumTolerance);

    record.Start(players);
    EXPECT_TRUE(record.takedowns.empty()) << "a new round starts with no takedowns";
    EXPECT_EQ(record.elapsed, 0.f);
}

TEST(RoundRecord, EachBadgeFollowsItsOwnPlayersDeflectRecovery) {
    const auto players = PlayersInPlay(4);
    const auto deflectors = DeflectorsFor(players);
    RoundRecord record;
    record.Start(players);
    // Only the last player opens its deflect. A quarter of the cooldown later its badge stands at
    // 0.25, while players who have not used theirs show 1, so a badge tied to the wrong player
    // would be noticed.
    deflectors[3]->Open();
    deflectors[3]->Update(Deflector::kCooldown * 0.25f);

    record.Advance(kFrame);

    EXPECT_FLOAT_EQ(record.entries[0].deflectReady, 1.f);
    EXPECT_FLOAT_EQ(record.entries[2].deflectReady, 1.f);
    EXPECT_NEAR(record.entries[3].deflectReady, 0.25f, 1e-5f);
}
