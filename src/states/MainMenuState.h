#pragma once

#include "states/GameState.h"

// The main menu: only the menu's own objects (its picture and the music) are
// active, and the GUI holds the screen buttons and the arena chooser, which
// shows the chosen arena on every visit. Each visit builds new widgets; the
// GUI owns them.
class MainMenuState : public GameState {
public:
    bool Init() override;
};
