#pragma once

#include <memory>

#include "states/GameState.h"

class KeyTestPanel;

// The "Test keys" screen, opened from the options: the players' keys light as
// they are held, so a shared keyboard can be checked for keys it loses when
// many are held together. Back, or Escape, returns to the options. The music
// plays on.
class KeyTestState : public GameState {
public:
    bool Init() override;
    // Shows the keyboard as the game sees it now.
    void Update(float deltaTime) override;
    // Null until the screen is first entered.
    const KeyTestPanel* Panel() const { return panel.get(); }

private:
    std::shared_ptr<KeyTestPanel> panel;
};
