#pragma once

// The arena's tileset: every distinct tile the layout needs is described by a
// recipe and painted once into the sheet; each map cell then names its tile.

#include "ArenaLayout.h"
#include "Paint.h"

#include <SFML/Graphics/Image.hpp>

#include <map>
#include <tuple>
#include <vector>

constexpr int kSheetColumns = 16;
constexpr int kFirstGid = 1;

// Colours of the first arena that other pictures pick up, so they look of a piece.
inline const Rgb kFloorColour = {40, 47, 58};
inline const Rgb kRingColour = {92, 206, 214};

enum class TileKind { Floor, Wall, Pillar, Vent };
enum class FloorLook { Plain, Worn, Riveted, Scratched, Hazard };

enum Side : int {
    North = 1,
    East = 2,
    South = 4,
    West = 8,
    NorthEast = 16,
    NorthWest = 32,
    SouthEast = 64,
    SouthWest = 128,
};

// A floor's shadow bits: walls above, to the left and diagonally above-left
// cast shadows onto it (the light comes from the top left).
enum Shadow : int { ShadowTop = 1, ShadowLeft = 2, ShadowCorner = 4 };

struct TileRecipe {
    TileKind kind = TileKind::Floor;
    FloorLook look = FloorLook::Plain;
    int sides = 0;  // solid neighbours of a wall, or shadow bits of a floor
    bool centreZone = false;
    // Markings that run across tiles (the centre ring, the start pads) make a
    // tile unique; such a tile records its cell, -1 otherwise.
    int markedColumn = -1;
    int markedRow = -1;

    auto Key() const { return std::make_tuple(kind, look, sides, centreZone, markedColumn, markedRow); }
    bool operator<(const TileRecipe& other) const { return Key() < other.Key(); }
};

// Distinct recipes in order of first use; a tile's index is its place here.
class TileSheet {
public:
    int IndexOf(const TileRecipe& recipe);

    int RowCount() const { return (static_cast<int>(recipes.size()) + kSheetColumns - 1) / kSheetColumns; }
    int TileCount() const { return RowCount() * kSheetColumns; }
    unsigned PixelWidth() const { return static_cast<unsigned>(kSheetColumns * kTile); }
    unsigned PixelHeight() const { return static_cast<unsigned>(RowCount() * kTile); }

    sf::Image Paint(const Arena& arena) const;

private:
    std::map<TileRecipe, int> indices;
    std::vector<TileRecipe> recipes;
};

struct TileLayers {
    std::vector<int> background;  // global tile numbers, row by row; 0 is empty
    std::vector<int> foreground;
};

// Picks every cell's tiles, adding the recipes they need to the sheet.
TileLayers AssignTiles(const Arena& arena, TileSheet& tileset);

// The whole arena as the game draws it (background, then foreground), 1920 x 1080.
sf::Image PaintArena(const Arena& arena);
