#pragma once

#include "states/GameState.h"

// The main menu: only the menu's own objects (its picture and the music) are
// active, and the GUI holds a play and a quit button. Each visit builds new
// buttons; the GUI owns them.
class MainMenuState : public GameState {
public:
    bool Init() override;
};
