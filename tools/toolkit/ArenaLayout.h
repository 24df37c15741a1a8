#pragma once

// The arena's layout: where walls, pillars, spawners and player starts lie.
// The map, the tileset, the avatars and the screen backdrops are all drawn
// from this one description, so they always agree.

#include "Paint.h"

#include <array>
#include <cstddef>
#include <vector>

constexpr int kTile = 40;
constexpr int kColumns = 48;  // 48 x 40 = 1920
constexpr int kRows = 27;     // 27 x 40 = 1080
constexpr int kPlayerSize = 64;
constexpr int kBulletSize = 16;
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

Grid BuildLayout();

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

std::vector<SpawnerSpot> BuildSpawners();
bool IsSpawnerCell(const std::vector<SpawnerSpot>& spawners, int column, int row);
// The floor cell a turret shoots across first; it gets warning stripes.
bool IsHazardCell(const std::vector<SpawnerSpot>& spawners, int column, int row);

struct PlayerLook {
    int id;
    int column;  // the start's centre lies on this tile corner
    int row;
    Rgb colour;
    const char* file;
};

// Player 1 and 2 start in opposite corners, so a two-player round is even.
inline const std::array<PlayerLook, 4> kPlayers = {{
    {0, 18, 7, {222, 62, 62}, "Players/Player1.png"},
    {1, 30, 20, {58, 124, 232}, "Players/Player2.png"},
    {2, 30, 7, {72, 192, 92}, "Players/Player3.png"},
    {3, 18, 20, {176, 96, 232}, "Players/Player4.png"},
}};

Vec2 PlayerCentre(const PlayerLook& player);
