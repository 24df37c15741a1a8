#pragma once

#include "states/GameState.h"

// The main menu: only the menu's own objects are shown.
class MainMenuState : public GameState {
public:
    bool Init() override;
};
