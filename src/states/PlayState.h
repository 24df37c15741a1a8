#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gameplay/RoundRecord.h"
#include "states/GameState.h"

class HitBurst;

// Play: entering it puts every level object back at its start and starts a
// new round; it ends when no player is left in play. While paused the frame
// loop neither steps physics nor updates objects or this state, so play
// resumes exactly where it stopped.
class PlayState : public GameState {
public:
    bool Init() override;
    // Times the round, shows each hit, and goes back to the menu when every player is out.
    void Update(float deltaTime) override;
    void TogglePause();

    bool gameOver = false;
    bool paused = false;
    // Set when the options screen changes the number of players after the
    // level was built: players numbered from it on sit out the next rounds.
    std::optional<unsigned int> playerLimit;
    // The round being played, or the last one; it is over only if every player dropped out.
    RoundRecord round;

private:
    void BenchExtraPlayers() const;
    void TakeDirectionsFromHeldKeys() const;
    void ShowHit(const GameObject& player);
    void ShowHud();

    // The pooled hit flashes, found among the objects on first entry.
    std::vector<std::shared_ptr<HitBurst>> bursts;
    std::size_t nextBurst = 0;
};
