#pragma once

#include "states/GameState.h"

// Play: entering it puts every level object back at its start; it ends when
// no player is left in play.
class PlayState : public GameState {
public:
    bool Init() override;
    void Update(float deltaTime) override;

    bool gameOver = false;

private:
    void BenchExtraPlayers() const;
};
