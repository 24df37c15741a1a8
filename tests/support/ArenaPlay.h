#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/FrameLoopGame.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempGameTree.h"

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

// The shipped arena with all four players, loaded by the game's own asset and
// level code into the managers and put in play, then played frame by frame at
// 60 fps by a fixed script: every player walks, turns and dashes, and the game
// goes back into play whenever the last player is hit. The same script gives
// the same play in every run (the spawners' rand is never seeded). Textures
// need a display: the process's private one is used.
class ArenaPlay {
public:
    static constexpr float kFrame = 1.f / 60.f;
    using PhysicsStep = std::function<void(float)>;

    ArenaPlay();
    ArenaPlay(const ArenaPlay&) = delete;
    ArenaPlay& operator=(const ArenaPlay&) = delete;

    // Loads the arena and enters play; false, with the reason, when it cannot.
    bool Start(std::string& error);
    // One frame of the game as Game::Update runs it.
    void Frame();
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

private:
    void PlayScript();
    void UpdateObjects();

    TempGameTree tree;
    ScriptedKeyboard keyboard;
    std::unique_ptr<FrameLoopGame> loop;
    int frameNumber = 0;
    std::uint32_t launchSeed = 12345u;
    std::size_t logRead = 0;
    std::vector<ScriptedPlayer> script;
};

// Writes the arena's settings (the shipped ones, with all four players) into
// the tree; shared by everything that loads the arena.
void WriteArenaSettings(const TempGameTree& tree);

// A body's motion, bit for bit.
std::uint64_t MotionDigest(const RigidBodyComponent& body, std::uint64_t seed);
