#pragma once

#include "app/Game.h"

// A Game wired to the managers so that tests can run single frames through
// Game::Update and Game::Draw without the start-up: no settings, assets or
// level, and a current state that does nothing. The game's window object
// connects to the display as soon as it exists, even unopened, so a display
// (see UsePrivateDisplay) must be in place before a FrameLoopGame is made.
class FrameLoopGame {
public:
    static constexpr unsigned int kWindowSize = 64;

    FrameLoopGame();
    FrameLoopGame(const FrameLoopGame&) = delete;
    FrameLoopGame& operator=(const FrameLoopGame&) = delete;

    // Creates a window (small unless told) and binds an empty GUI to it, as
    // Game::Draw needs.
    void OpenWindow(unsigned int width = kWindowSize, unsigned int height = kWindowSize);

    Game game;
};
