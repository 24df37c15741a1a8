#pragma once

// An arena's layout and look: where walls, pillars, spawners and player starts
// lie, and the colours its tiles are painted in. Each arena is described by a
// file in tools/arenas/ (see ArenaFile.h); its map, its tileset and, for the
// first arena, the screen backdrops are all drawn from that one description,
// so they always agree.

#include "Paint.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

constexpr int kTile = 40;
constexpr int kColumns = 48;  // 48 x 40 = 1920
constexpr int kRows = 27;     // 27 x 40 = 1080
constexpr int kPlayerSize = 64;
constexpr int kBulletSize = 16;
constexpr int kPlayerCount = 4;
constexpr float kArenaCentreX = kColumns * kTile * 0.5f;
constexpr float kArenaCentreY = kRows * kTile * 0.5f;

enum class Cell { Floor, Wall, Pillar };

struct Grid {
    std::array<std::array<Cell, kColumns>, kRows> cells{};

    // Outside the map counts as wall, so border tiles get no bevel towards the edge.
    Cell At(int column, int row) const {
        if (column < 0 || row < 0 || column >= kColumns || row >= kRows) {
            return Cell::Wall;
        }
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    bool Solid(int column, int row) const { return At(column, row) != Cell::Floor; }
    void Set(int column, int row, Cell kind) {
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kind;
    }
};

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
};

Vec2 CellCentre(int column, int row);

struct SpawnerSpot {
    int column;
    int row;
    Vec2 facing;
    float fullAngle;
};

// The start's centre lies on the top-left corner of this tile.
struct PlayerStart {
    int column = 0;
    int row = 0;
};

// The shades of a wall or pillar block.
struct BlockPalette {
    Rgb top;
    Rgb lit;
    Rgb shaded;
    Rgb outline;
};

// An arena's tile palette and floor markings.
struct ArenaLook {
    BlockPalette wall;
    BlockPalette pillar;
    Rgb floor;
    Rgb worn;
    Rgb centreTint;
    Rgb rivet;
    Rgb marking;  // the centre ring
    Rgb hazard;   // stripes in front of a turret
    Rgb ventGlow;
    Rgb ventCore;
    float ringRadius = 0.f;  // none when 0
};

struct Arena {
    std::string name;         // shown in the game's chooser
    std::string mapFile;      // in the assets' Maps/ folder
    std::string tilesetName;  // the tileset's name in the map and its picture in Tiles/
    Grid grid;
    std::vector<SpawnerSpot> spawners;  // in map order
    std::array<PlayerStart, kPlayerCount> starts;
    ArenaLook look;
};

bool IsSpawnerCell(const std::vector<SpawnerSpot>& spawners, int column, int row);
// The floor cell a turret shoots across first; it gets warning stripes.
bool IsHazardCell(const std::vector<SpawnerSpot>& spawners, int column, int row);

struct PlayerLook {
    int id;
    Rgb colour;
    const char* file;
};

inline const std::array<PlayerLook, kPlayerCount> kPlayers = {{
    {0, {222, 62, 62}, "Players/Player1.png"},
    {1, {58, 124, 232}, "Players/Player2.png"},
    {2, {72, 192, 92}, "Players/Player3.png"},
    {3, {176, 96, 232}, "Players/Player4.png"},
}};

Vec2 StartCentre(const PlayerStart& start);
