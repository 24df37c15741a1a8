#pragma once

#include <memory>
#include <string>

#include "input/KeyboardState.h"
#include "states/GameState.h"

class BindingGrid;
class TextButton;

// The options screen, with the music playing on: the key grid, the number of
// players, the music's volume, collider outlines, window scaling and a way
// back to the menu. Every change takes effect at once; leaving the screen
// saves them.
class OptionsState : public GameState {
public:
    bool Init() override;
    // Hands every key that went down since the last frame to the key grid.
    void Update(float deltaTime) override;
    // Back to the menu, saving the changes first. A failed save keeps the
    // screen and says why; leaving again goes all the same, and the game
    // tries the save once more as it ends.
    void Leave();

private:
    void AddPlayerCount();
    void AddVolume();
    void AddToggles();
    void AddBack();
    void AddKeyTest();
    // What the screen has to say about saving, in a box of its own.
    void ShowNotice(const std::string& text);

    std::shared_ptr<BindingGrid> grid;
    std::shared_ptr<TextButton> notice;
    KeyboardState lastKeyboard;
    bool saveFailed = false;
};
