#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScriptedKeyboard.h"
#include "support/TestGame.h"

class RigidBodyComponent;

// One player's part of the script: walks of 20 to 89 frames in one of the
// eight directions or standing, a third of them starting with a dash.
struct ScriptedPlayer {
    std::vector<sf::Keyboard::Key> keys;  // up, left, down, right, dash
    std::uint32_t seed = 0;
    int framesLeft = 0;
    int walkFrame = 0;
    bool dashes = false;
};

// The shipped arena with all four players, started by the test game from the
// menu and put in play, then played frame by frame at 60 fps by a fixed
// script: every player walks, turns and dashes, and the game goes back into
// play whenever the last player is hit. The same script gives the same play
// in every run (the spawners' rand is never seeded). Textures need a display:
// the process's private one is used.
class ArenaPlay {
public:
    static constexpr float kFrame = TestGame::kFrameSeconds;
    static constexpr int kPoolSize = 2000;
    using PhysicsStep = std::function<void(float)>;

    ArenaPlay();
    ArenaPlay(const ArenaPlay&) = delete;
    ArenaPlay& operator=(const ArenaPlay&) = delete;

    // Loads the arena, with a bullet pool of `poolSize`, and enters play;
    // false, with the reason, when it cannot.
    bool Start(std::string& error, unsigned int poolSize = kPoolSize);
    // One frame of the game as Game::Update runs it.
    void Frame();
    // One frame with nobody at the keys.
    void Update();
    // Starts play afresh (level objects back at their starts, no bullet in
    // flight), then fires `bullets` bullets of the pool from places spread
    // over the play area in directions spread round the circle.
    void Restart(int bullets);
    // The same frame, with each physics step taken by `step` instead of the
    // physics pass's own.
    void FrameWith(const PhysicsStep& step);

    // Sends `count` bullets of the pool flying from places spread over the
    // play area, in all directions. With `ontoPlayers`, one in sixty starts on
    // a player in play; otherwise none starts within reach of one.
    void LaunchBullets(int count, bool ontoPlayers);
    // Gives every body's owner a name of its own, so the log's collision
    // reports say which bodies met.
    void NameBodiesApart() const;
    // What the log gained since the last call.
    std::string NewLog();

    // The players' positions, velocities and flags and a digest of every
    // other body, bit for bit, as one line.
    std::string Snapshot() const;
    int frame() const { return frameNumber; }
    int ActiveBullets() const;
    Game& game() { return test->game; }

private:
    void PlayScript();
    void UpdateObjects();

    ScriptedKeyboard keyboard;
    std::unique_ptr<TestGame> test;
    int frameNumber = 0;
    std::uint32_t launchSeed = 12345u;
    std::size_t logRead = 0;
    std::vector<ScriptedPlayer> script;
};

// A body's motion, bit for bit.
std::uint64_t MotionDigest(const RigidBodyComponent& body, std::uint64_t seed);
