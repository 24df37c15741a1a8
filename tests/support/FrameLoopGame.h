#pragma once

#include "core/Game.h"

// A Game wired to the managers so that tests can run single frames through
// Game::Update and Game::Draw without the start-up: no settings, assets or
// level, and a current state that does nothing.
class FrameLoopGame {
public:
    FrameLoopGame();
    FrameLoopGame(const FrameLoopGame&) = delete;
    FrameLoopGame& operator=(const FrameLoopGame&) = delete;

    // Creates a small window and binds an empty GUI to it, as Game::Draw needs.
    // Requires a display (see XSession).
    void OpenWindow();

    Game game;
};
