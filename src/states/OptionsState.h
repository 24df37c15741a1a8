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
// saves them. Turning scaling off in a window smaller than the arena says what
// it does and turns it back on after kScalingRevertSeconds unless kept; leaving
// the screen before that does not keep it.
class OptionsState : public GameState {
public:
    static constexpr float kScalingRevertSeconds = 10.f;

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
    void FlipScaling();
    void OfferScalingRevert();
    void KeepScalingOff();
    void RevertScaling();
    void DropScalingRevert();
    std::string ScalingRevertText() const;

    std::shared_ptr<BindingGrid> grid;
    std::shared_ptr<TextButton> notice;
    std::shared_ptr<TextButton> scalingToggle;
    // While scaling off waits to be kept: the notice, its Keep button and the time left.
    std::shared_ptr<TextButton> revertNotice;
    std::shared_ptr<TextButton> keepButton;
    float revertSecondsLeft = 0.f;
    KeyboardState lastKeyboard;
    bool saveFailed = false;
};
