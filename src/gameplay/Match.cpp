/*
 * Runs a match as a state machine that moves only when Advance is called. Countdown leads to
 * Playing, then Intermission, then back to Countdown until somebody has enough points; a lone
 * player goes from Playing straight to Over. The caller passes in the round's record and acts on
 * the result: NextRound and Finish are returned on the one call that makes the change, Carry on
 * the others. Start must come first, as it fills the standings that EndRound adds to.
 */
#include "gameplay/Match.h"

#include <algorithm>
#include <cmath>

namespace {
// Each digit of the 3-2-1 shows for a third of the countdown.
const int kCountdownDigits = 3;

int PlayersIn(const RoundRecord& round) {
    return static_cast<int>(std::count_if(round.entries.begin(), round.entries.end(),
                                          [](const RoundRecord::Entry& entry) { return !entry.out; }));
}
}  // namespace

void Match::Start(int wins, const std::vector<int>& playerIds) {
    roundsToWin = wins;
    standings.clear();
    for (int id : playerIds) {
        standings.push_back({id});
    }
    roundWinner.reset();
    // A winner left from an earlier match would end this one at its first intermission.
    winner.reset();
    phase = Phase::Countdown;
    phaseLeft = kCountdownSeconds;
}

bool Match::Solo() const {
    return standings.size() < 2;
}

bool Match::Frozen() const {
    return phase == Phase::Countdown || phase == Phase::Intermission;
}

int Match::CountdownDigit() const {
    const float share = phaseLeft / kCountdownSeconds;
    // With 1.2 s of 2.4 left, 0.5 * 3 = 1.5 rounds up to 2. The clamp keeps the digit at 1 once
    // the time is used up.
    return std::clamp(static_cast<int>(std::ceil(share * kCountdownDigits)), 1, kCountdownDigits);
}

int Match::PointsOf(int playerId) const {
    for (const Standing& standing : standings) {
        if (standing.playerId == playerId) {
            return standing.points;
        }
    }
    return 0;
}

Match::Standing* Match::StandingOf(int playerId) {
    for (Standing& standing : standings) {
        if (standing.playerId == playerId) {
            return &standing;
        }
    }
    return nullptr;
}

Match::Next Match::Advance(float deltaTime, const RoundRecord& round) {
    switch (phase) {
    case Phase::Countdown:
        phaseLeft -= deltaTime;
        if (phaseLeft <= 0.f) {
            phase = Phase::Playing;
        }
        return Next::Carry;
    case Phase::Playing:
        // A lone player's round ends when it is hit; a duel's when one is left.
        if (PlayersIn(round) <= (Solo() ? 0 : 1)) {
            // Called once a round, since the phase changes right after it; a second call would add
            // the same takedowns and seconds again.
            EndRound(round);
            if (Solo()) {
                phase = Phase::Over;
                return Next::Finish;
            }
            phase = Phase::Intermission;
            phaseLeft = kIntermissionSeconds;
        }
        return Next::Carry;
    case Phase::Intermission:
        phaseLeft -= deltaTime;
        if (phaseLeft > 0.f) {
            return Next::Carry;
        }
        // The winner is known since EndRound, but the match ends only now, after the last round
        // has had its intermission too.
        if (winner) {
            phase = Phase::Over;
            return Next::Finish;
        }
        phase = Phase::Countdown;
        phaseLeft = kCountdownSeconds;
        return Next::NextRound;
    case Phase::Over:
        break;
    }
    return Next::Carry;
}

void Match::EndRound(const RoundRecord& round) {
    // Stays empty if no entry is left in, so a round lost by all gives no point.
    roundWinner.reset();
    for (const RoundRecord::Entry& entry : round.entries) {
        // Entries for players who are not in this match are passed over.
        Standing* standing = StandingOf(entry.playerId);
        if (!standing) {
            continue;
        }
        standing->takedowns += entry.takedowns;
        standing->seconds += entry.seconds;
        if (!entry.out && !Solo()) {
            roundWinner = entry.playerId;
            // The point is added before the test: with two rounds to win, a player on 1 goes to 2
            // and takes the match.
            if (++standing->points >= roundsToWin) {
                winner = entry.playerId;
            }
        }
    }
}
