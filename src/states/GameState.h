#pragma once

// One screen of the game. Init runs every time the state becomes current,
// Update every frame while it is, and Exit as it stops being current, before
// the next state's Init changes anything.
class GameState {
public:
    virtual ~GameState() = default;
    virtual bool Init();
    virtual void Update(float deltaTime);
    virtual void Exit();
};
