#pragma once

#include <optional>
#include <vector>

#include "gameplay/RoundRecord.h"

// A match of rounds between the players: a countdown before each round, a
// point to the last player standing, a pause over the frozen arena between
// rounds, and the first to `roundsToWin` points takes the match. A lone
// player keeps no points; the match ends with that player's round.
class Match {
public:
    static constexpr float kCountdownSeconds = 2.4f;
    static constexpr float kIntermissionSeconds = 3.f;

    enum class Phase { Countdown, Playing, Intermission, Over };
    // What the play state must do after an advance.
    enum class Next { Carry, NextRound, Finish };

    // A match for these players (0-based numbers), beginning with the first countdown.
    void Start(int roundsToWin, const std::vector<int>& playerIds);
    // Moves the match on by a frame of play, with the round as it now stands.
    Next Advance(float deltaTime, const RoundRecord& round);
    // Players and turrets stand still in the countdown and between rounds.
    bool Frozen() const;
    // 3, 2 or 1 during the countdown.
    int CountdownDigit() const;
    int PointsOf(int playerId) const;
    bool Solo() const;

    struct Standing {
        int playerId;
        int points = 0;
        int takedowns = 0;
        // Survival over every round played.
        float seconds = 0.f;
    };

    int roundsToWin = 1;
    Phase phase = Phase::Over;
    float phaseLeft = 0.f;
    std::vector<Standing> standings;
    // Who took the last round; empty when nobody did (the last players went out together).
    std::optional<int> roundWinner;
    std::optional<int> winner;

private:
    void EndRound(const RoundRecord& round);
    Standing* StandingOf(int playerId);
};
