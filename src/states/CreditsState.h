#pragma once

#include "states/GameState.h"

// The credits: who made the game and what it is made with, over the menu
// picture, with a back button to the main menu. The music plays on.
class CreditsState : public GameState {
public:
    bool Init() override;
};
