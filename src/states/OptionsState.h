#pragma once

#include <memory>

#include "input/KeyboardState.h"
#include "states/GameState.h"

class BindingGrid;

// The options screen, with the music playing on: the key grid, the number of
// players, the music's volume, collider outlines, window scaling and a way
// back to the menu. Every change takes effect at once and is kept in the
// settings for the save at shutdown.
class OptionsState : public GameState {
public:
    bool Init() override;
    // Hands every key that went down since the last frame to the key grid.
    void Update(float deltaTime) override;

private:
    void AddPlayerCount();
    void AddVolume();
    void AddToggles();
    void AddBack();

    std::shared_ptr<BindingGrid> grid;
    KeyboardState lastKeyboard;
};
