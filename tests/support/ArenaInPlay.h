#pragma once

#include "support/FrameLoopGame.h"
#include "support/TempGameTree.h"

// The shipped arena in play with all four players, started the way the game
// starts (log, settings, assets, bullet pool, level, component set-up) from a
// temporary game tree, on a window of the play area's size, with the play
// state current. Needs a display (see UsePrivateDisplay, or xvfb-run).
class ArenaInPlay {
public:
    static constexpr int kPoolSize = 2000;

    // Throws std::runtime_error, with the log, when start-up fails.
    ArenaInPlay();

    // Starts play afresh (level objects back at their starts, no bullet in
    // flight), then fires `bullets` bullets of the pool from places spread
    // over the play area in directions spread round the circle.
    void Restart(int bullets);
    // One frame's work after the events, at 60 frames a second.
    void Update();

    TempGameTree tree;
    FrameLoopGame frameLoop;
    Game& game = frameLoop.game;
};
