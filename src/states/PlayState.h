#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gameplay/BestTimes.h"
#include "gameplay/Match.h"
#include "gameplay/RoundRecord.h"
#include "states/GameState.h"

class HitBurst;

// Play: entering it puts every level object back at its start and starts a
// new round; it ends when no player is left in play. While paused the frame
// loop neither steps physics nor updates objects or this state, so play
// resumes exactly where it stopped. With rounds_to_win of 2 or more, entering
// play starts a match instead: rounds follow one another, each after a
// countdown, until a player has won enough of them.
class PlayState : public GameState {
public:
    bool Init() override;
    // Times the round, shows each hit, and goes back to the menu when every
    // player is out, or when the match is decided.
    void Update(float deltaTime) override;
    void Exit() override;
    void TogglePause();
    // A player in play whose pad is gone stops play until the pad is back or
    // the player is given keys; called every frame, paused or not.
    void WatchPads();
    // Start on a player's pad pauses or resumes play, and Back leaves it for
    // the menu; called every frame after the pads are read, paused or not.
    void ReadPadButtons();
    // The waiting player plays on its key set from now on, and play goes on.
    void GiveKeysToWaitingPlayer();
    // Paused by a player, or waiting for a pad: the frame loop then only
    // dispatches input and draws.
    bool Halted() const { return paused || padWait.has_value(); }
    // In a match's countdown or between its rounds: players and turrets stand still.
    bool Frozen() const;
    // The result the menu shows: the finished match, if one was decided.
    const Match* FinishedMatch() const;
    // Whether the menu shows the last round's result: a single round with
    // every player out, or a lone player's match.
    bool ShowsRoundResult() const;

    bool gameOver = false;
    bool paused = false;
    // A player in play waits for its pad, pulled out.
    struct PadWait {
        int player;
        int pad;
    };
    std::optional<PadWait> padWait;
    // Set when the options screen changes the number of players after the
    // level was built: players numbered from it on sit out the next rounds.
    std::optional<unsigned int> playerLimit;
    // The round being played, or the last one; it is over only if every player dropped out.
    RoundRecord round;
    bool inMatch = false;
    Match match;
    // With the fixed step, the seed of this play (each round's is drawn from
    // it), and the one the next play is to use instead of a fresh one: a replay's.
    std::uint64_t seed = 0;
    std::optional<std::uint64_t> nextSeed;
    // A lone player's best time on the map after the last round that ended with
    // the player out, and whether that round set it; empty otherwise.
    std::optional<BestTimes::Record> soloBest;
    // Told as a play has begun (its first round set up) and as it ends,
    // before the next screen changes anything: the replays' recorder.
    std::function<void()> whenBegun;
    std::function<void()> whenLeft;
    // Asked to go back to the menu, as play is over or a pad's Back is
    // pressed: the screens' manager makes the switch.
    std::function<void()> toMenu;

private:
    void StartRound();
    void UpdateRound(float deltaTime);
    void UpdateMatch(float deltaTime);
    // The match's points onto the round's badges.
    void ShowPoints();
    void BeginAsRecorded();
    void BenchExtraPlayers() const;
    void TakeDirectionsFromHeldKeys() const;
    void LeaveForMenu() const;
    // The first player in play whose pad is not connected.
    std::optional<PadWait> PlayerWithoutPad() const;
    void ShowHit(const GameObject& player);
    void ShowHud();
    // The round just ended: a lone player's time may be the map's new best.
    void RecordSoloTime();

    // The pooled hit flashes, found among the objects on first entry.
    std::vector<std::shared_ptr<HitBurst>> bursts;
    std::size_t nextBurst = 0;
    // Rounds begun in this play.
    std::uint64_t roundNumber = 0;
};
