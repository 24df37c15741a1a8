#pragma once

#include "states/GameState.h"

// The options screen, over the menu picture: the key grid, the number of
// players, the music's volume, collider outlines, window scaling and a way
// back to the menu. Every change takes effect at once and is kept in the
// settings for the save at shutdown.
class OptionsState : public GameState {
public:
    bool Init() override;

private:
    void AddPlayerCount();
    void AddVolume();
    void AddToggles();
    void AddBack();
};
