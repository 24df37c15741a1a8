#pragma once

#include <functional>
#include <string>

#include "states/GameState.h"

// The main menu: only the menu's own objects (its picture and the music) are
// active, and the GUI holds the screen buttons and the arena chooser, which
// shows the chosen arena on every visit. Each visit builds new widgets; the
// GUI owns them.
class MainMenuState : public GameState {
public:
    bool Init() override;

    // A line shown over the menu until play begins: how a replay ended.
    std::string notice;
    // Starts the replay of the last play; while set, the menu offers "Watch
    // replay" beside that play's result.
    std::function<void()> watchReplay;
};
