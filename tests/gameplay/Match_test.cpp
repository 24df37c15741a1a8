/*
 * Plays whole matches through countdown, play and intermission by fixed frames, without the game
 * around them. Arena stands in for the play state: it owns the players and the RoundRecord, and
 * starts a new round when the match asks for one. Tests end a round by switching players off
 * between frames. The match then learns from the round who still stands, and keeps the points and
 * totals across rounds.
 */
#include "gameplay/Match.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"

namespace {

const float kFrame = 1.f / 60.f;

// A round of `count` players as the play state keeps it.
struct Arena {
    explicit Arena(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            players.push_back(std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player));
        }
        NewRound();
    }

    void NewRound() {
        for (const auto& player : players) {
            player->active = true;
        }
        // Start comes after everyone is switched on, so the round begins with all its players
        // standing, also those who went out in the last one.
        round.Start(players);
    }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& entry : round.entries) {
            ids.push_back(entry.playerId);
        }
        return ids;
    }

    // One frame of play as the play state runs it: the round first, then the match.
    Match::Next Frame(Match& match) {
        // Frozen is asked before the match advances, so the frame that ends the countdown adds no
        // survival time. The round goes first so that the match sees this frame's losses.
        if (!match.Frozen()) {
            round.Advance(kFrame);
        }
        const Match::Next next = match.Advance(kFrame, round);
        if (next == Match::Next::NextRound) {
            NewRound();
        }
        return next;
    }

    // Frames until the match leaves its countdown; how many it took.
    int PlayThroughCountdown(Match& match) {
        int frames = 0;
        // Ends only when the phase changes, so the match must have been started and must count
        // down.
        while (match.phase == Match::Phase::Countdown) {
            Frame(match);
            ++frames;
        }
        return frames;
    }

    std::vector<std::shared_ptr<GameObject>> players;
    RoundRecord round;
};

}  // namespace

TEST(Match, TheCountdownShowsThreeTwoOneOverItsTwoPointFourSecondsWithTheArenaFrozen) {
    Arena arena(2);
    Match match;
    match.Start(3, arena.Ids());
    ASSERT_EQ(match.phase, Match::Phase::Countdown);
    struct Case {
        float elapsed;
        int digit;
    };
    float elapsed = 0.f;
    for (const Case& c : {Case{0.f, 3}, Case{0.79f, 3}, Case{0.81f, 2}, Case{1.59f, 2}, Case{1.61f, 1},
                          Case{2.39f, 1}}) {
        // The cases hold total times, while Advance wants a step: going from 0.79 to 0.81 passes
        // 0.02. Each digit lasts 0.8 s, so 3 turns to 2 between those two.
        match.Advance(c.elapsed - elapsed, arena.round);
        elapsed = c.elapsed;
        EXPECT_EQ(match.CountdownDigit(), c.digit) << c.elapsed;
        EXPECT_TRUE(match.Frozen()) << c.elapsed;
    }
    match.Advance(0.02f, arena.round);
    EXPECT_EQ(match.phase, Match::Phase::Playing);
    EXPECT_FALSE(match.Frozen());
}

TEST(Match, ARoundGoesToTheLastPlayerStandingAndAFirstToThreeWinsTheMatch) {
    Arena arena(4);
    Match match;
    match.Start(3, arena.Ids());
    // Who is still standing when each round ends: players 2, 4, 2, none, 2.
    const std::vector<std::optional<int>> roundWinners = {1, 3, 1, std::nullopt, 1};
    for (std::size_t r = 0; r < roundWinners.size(); ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        arena.PlayThroughCountdown(match);
        ASSERT_EQ(match.phase, Match::Phase::Playing);
        for (std::size_t i = 0; i < arena.players.size(); ++i) {
            // Switches off everyone but the winner, or all four when the round has none.
            if (!roundWinners[r] || static_cast<int>(i) != *roundWinners[r]) {
                arena.players[i]->active = false;
            }
        }
        arena.Frame(match);
        ASSERT_EQ(match.phase, Match::Phase::Intermission);
        EXPECT_EQ(match.roundWinner, roundWinners[r]);
        EXPECT_TRUE(match.Frozen());

        // The intermission runs its three seconds over the frozen arena.
        int frames = 0;
        Match::Next next = Match::Next::Carry;
        while (next == Match::Next::Carry) {
            next = arena.Frame(match);
            ++frames;
        }
        // The time is counted in whole frames from summed floats, so the end may fall a frame
        // early or late.
        EXPECT_NEAR(frames * kFrame, Match::kIntermissionSeconds, kFrame * 1.5f);
        EXPECT_EQ(next, r + 1 < roundWinners.size() ? Match::Next::NextRound : Match::Next::Finish);
    }
    EXPECT_EQ(match.PointsOf(0), 0);
    EXPECT_EQ(match.PointsOf(1), 3);
    EXPECT_EQ(match.PointsOf(2), 0);
    EXPECT_EQ(match.PointsOf(3), 1);
    EXPECT_EQ(match.winner, 1);
    EXPECT_EQ(match.phase, Match::Phase::Over);
}

TEST(Match, NoPointForAnyoneWhenTheLastPlayersGoOutInTheSameFrame) {
    Arena arena(3);
    Match match;
    match.Start(2, arena.Ids());
    arena.PlayThroughCountdown(match);
    arena.players[0]->active = false;
    arena.Frame(match);
    ASSERT_EQ(match.phase, Match::Phase::Playing) << "two still stand";

    arena.players[1]->active = false;
    arena.players[2]->active = false;
    arena.Frame(match);

    EXPECT_EQ(match.phase, Match::Phase::Intermission);
    EXPECT_FALSE(match.roundWinner);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(match.PointsOf(id), 0) << id;
    }
}

TEST(Match, TheTallyAddsEachRoundsSurvivalAndTakedownsPerPlayer) {
    Arena arena(2);
    Match match;
    match.Start(2, arena.Ids());
    for (int r = 0; r < 2; ++r) {
        arena.PlayThroughCountdown(match);
        for (int f = 0; f < 60; ++f) {
            arena.Frame(match);
        }
        // Nothing collides here, so the takedown is written in by hand, before the frame that ends
        // the round. The next round starts afresh, so the 2 expected at the end must be summed by
        // the match.
        arena.round.entries[1].takedowns = 1;
        arena.players[0]->active = false;
        while (arena.Frame(match) == Match::Next::Carry) {
        }
    }
    ASSERT_EQ(match.winner, 1);
    ASSERT_EQ(match.standings.size(), 2u);
    EXPECT_EQ(match.standings[1].points, 2);
    EXPECT_EQ(match.standings[1].takedowns, 2);
    EXPECT_EQ(match.standings[0].takedowns, 0);
    // 60 frames each round, the frame of the hit not counted for the one hit.
    EXPECT_NEAR(match.standings[0].seconds, 2 * 60 * kFrame, 1e-3f);
    // The survivor's round also includes the frame of the hit: 60 + 1 = 61, or 122 frames over the
    // two rounds, about 2.03 s. Countdown and intermission add nothing.
    EXPECT_NEAR(match.standings[1].seconds, 2 * 61 * kFrame, 1e-3f);
}

TEST(Match, ALonePlayerKeepsNoPointsAndTheMatchEndsWithItsRound) {
    Arena arena(1);
    Match match;
    match.Start(3, arena.Ids());
    arena.PlayThroughCountdown(match);
    // One player standing would end a round of several, but here play must carry on. Once that
    // player goes out, the very same frame returns Finish, with no intermission.
    EXPECT_EQ(arena.Frame(match), Match::Next::Carry);

    arena.players[0]->active = false;

    EXPECT_EQ(arena.Frame(match), Match::Next::Finish);
    EXPECT_EQ(match.PointsOf(0), 0);
    EXPECT_FALSE(match.winner);
    EXPECT_TRUE(match.Solo());
}
