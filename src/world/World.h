#pragma once

#include <string>

#include "objects/GameObject.h"

// What play is made of, built from the loaded assets. The fixed objects (the
// bullet pool, the full-screen pictures, the jukebox, the hit bursts) are
// built once and kept for the run; the level a map makes can be taken down
// and another built in its place.
class World {
public:
    // The arena the game plays, in the maps folder.
    static constexpr const char* kArenaFile = "topdowntest01.tmx";

    static World* Instance();

    // Once, before the first level; a second call builds nothing.
    void BuildFixedObjects();
    // Reads the map and builds its level; false, with one error in the log,
    // when the map cannot be used. What was built before the fault stays
    // until the level is taken down.
    bool BuildLevel(const std::string& mapPath);
    // Whether the level has player 1, whom the game's level needs; one error
    // in the log when not.
    static bool HasPlayerOne();
    // Starts the components of every object built after the fixed ones, as
    // start-up does for all; false at the first that does not start.
    bool StartLevel();
    // Every object built after the fixed ones leaves every registry with its
    // components released, the map's pictures are forgotten, the watched keys
    // go with the players that watched them, and the pool's bullets are idle.
    void TakeDownLevel();
    // The file name of the map the level standing now was built from ("ring.tmx"); empty without one.
    const std::string& MapName() const { return mapName; }

    // Of the map last built: its "name" property (empty without one) and its
    // "Player" objects, whether or not the number of players lets them play.
    std::string levelName;
    int levelStarts = 0;

private:
    World() = default;
    bool ReadAndBuildLevel(const std::string& mapPath);

    ObjectSet fixedObjects;
    std::string mapName;
};
