// Draws the arena's pictures (tileset, player avatars, bullet) and writes the
// arena map from the same layout, so that every blocker lies exactly over the
// wall it stands for and every spawner sits on its glowing vent.
//
// Usage, from the repository root:
//   make -C <build dir> generate_assets && <build dir>/tools/generate_assets assets
// The argument is the assets directory to write into (default: "assets").
// Needs no display: everything is painted pixel by pixel into sf::Image.

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Arena layout

const int kTile = 40;
const int kColumns = 48;  // 48 x 40 = 1920
const int kRows = 27;     // 27 x 40 = 1080
// Tiles run left to right, sixteen to a sheet row, so the sheet is 640 pixels wide and grows
// downwards as more distinct tiles are needed.
const int kSheetColumns = 16;
// Used both for the avatar picture and for the player's object in the map, so the two always agree
// in size. The disc's radius of 30 must stay below half of this.
const int kPlayerSize = 64;
const int kBulletSize = 16;
// With 48 columns this is x = 960, a line between two tiles. With 27 rows the other centre, y =
// 540, falls in the middle of row 13. The layout's centre pieces depend on that difference.
const float kArenaCentreX = kColumns * kTile * 0.5f;
const float kArenaCentreY = kRows * kTile * 0.5f;

const char* const kTilesetName = "arena";
const char* const kTilesetFile = "Tiles/arena.png";
// The same picture as kTilesetFile, but seen from the map's own directory rather than from the
// assets directory. Moving either file means changing both constants.
const char* const kTilesetSource = "../Tiles/arena.png";
const char* const kMapFile = "Maps/topdowntest01.tmx";
const char* const kBulletFile = "Projectile/projectile.png";

// Floor must stay the first value: a zero-initialised Grid is then open floor, and BuildLayout
// adds just the solid parts.
enum class Cell { Floor, Wall, Pillar };

// Cells are stored by row and then column, while the methods take column first.
struct Grid {
    std::array<std::array<Cell, kColumns>, kRows> cells{};

    // Outside the map counts as wall, so border tiles get no bevel towards the edge.
    Cell At(int column, int row) const {
        if (column < 0 || row < 0 || column >= kColumns || row >= kRows) {
            return Cell::Wall;
        }
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // Inherits At's treatment of positions beyond the map, so callers may ask about neighbours of
    // border cells without a range check.
    bool Solid(int column, int row) const { return At(column, row) != Cell::Floor; }
    // Unlike At, this does no range check; the caller must pass a column and row inside the map.
    void Set(int column, int row, Cell kind) {
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kind;
    }
};

// Covers columns from `column` up to but not including `column + width`, and rows likewise. A
// later fill overwrites an earlier one, and the whole rectangle must lie inside the map.
void Fill(Grid& grid, int column, int row, int width, int height, Cell kind) {
    for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) {
            grid.Set(c, r, kind);
        }
    }
}

// The same piece in all four quadrants, so no start position is favoured.
void FillMirrored(Grid& grid, int column, int row, int width, int height, Cell kind) {
    // Subtracting the width as well turns the mirrored right edge into a left edge. The stub at
    // column 12, width 1, lands on 48 - 12 - 1 = 35; its rows 1 to 3 land on 27 - 1 - 3 = 23 to
    // 25.
    const int mirroredColumn = kColumns - column - width;
    const int mirroredRow = kRows - row - height;
    // A piece centred on an axis is its own mirror image there, so two of these fills hit the same
    // cells, which does no harm. The low walls in row 13 give 27 - 13 - 1 = 13 again, leaving two
    // walls rather than four.
    Fill(grid, column, row, width, height, kind);
    Fill(grid, mirroredColumn, row, width, height, kind);
    Fill(grid, column, mirroredRow, width, height, kind);
    Fill(grid, mirroredColumn, mirroredRow, width, height, kind);
}

// The turret positions in BuildSpawners repeat coordinates used here. Moving a corner, a stub or a
// side wall means moving its turret too.
Grid BuildLayout() {
    Grid grid;
    Fill(grid, 0, 0, kColumns, 1, Cell::Wall);
    Fill(grid, 0, kRows - 1, kColumns, 1, Cell::Wall);
    Fill(grid, 0, 0, 1, kRows, Cell::Wall);
    Fill(grid, kColumns - 1, 0, 1, kRows, Cell::Wall);
    // Chamfered corners, each carrying a turret.
    FillMirrored(grid, 1, 1, 2, 1, Cell::Wall);
    // Together with the piece above, this makes an L of three cells per corner. The diagonal cell
    // (2, 2) stays floor, and the corner turret's warning stripes go there.
    FillMirrored(grid, 1, 2, 1, 1, Cell::Wall);
    // Stubs reaching in from the long walls, turrets at their tips.
    FillMirrored(grid, 12, 1, 1, 3, Cell::Wall);
    // Low walls either side of the middle.
    FillMirrored(grid, 5, 13, 4, 1, Cell::Wall);
    // Cover near each start and between the starts.
    FillMirrored(grid, 7, 6, 2, 2, Cell::Pillar);
    // Column 23 with width 2 is centred, as 48 - 23 - 2 = 23, so this yields one block above the
    // middle and one below it.
    FillMirrored(grid, 23, 5, 2, 2, Cell::Pillar);
    // The centre block, a stubby cross.
    Fill(grid, 22, 13, 4, 1, Cell::Pillar);
    // Crosses the bar above in row 13, giving columns 22 to 25 in that row and columns 23 and 24
    // in rows 12 to 14.
    Fill(grid, 23, 12, 2, 3, Cell::Pillar);
    return grid;
}

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
};

// Gives arena pixels: cell (1, 1) has its centre at (60, 60).
Vec2 CellCentre(int column, int row) {
    return {(static_cast<float>(column) + 0.5f) * kTile, (static_cast<float>(row) + 0.5f) * kTile};
}

// `column` and `row` must name a solid cell, since vents are painted by BlockRecipe, which runs
// for solid cells. `facing` has length 1, and `fullAngle` goes into the map unchanged.
struct SpawnerSpot {
    int column;
    int row;
    Vec2 facing;
    float fullAngle;
};

const float kCornerAngle = 70.f;
const float kSideAngle = 90.f;
const float kStubAngle = 80.f;

// Corner turrets aim at the middle of the arena.
Vec2 TowardsCentre(int column, int row) {
    const Vec2 from = CellCentre(column, row);
    const float dx = kArenaCentreX - from.x;
    const float dy = kArenaCentreY - from.y;
    // The length cannot be zero here: with an even number of columns, cell centres are at least 20
    // pixels from x = 960. For cell (1, 1) the offsets are 900 and 480, the length is 1020 and the
    // result is about (0.8824, 0.4706).
    const float length = std::sqrt(dx * dx + dy * dy);
    return {dx / length, dy / length};
}

std::vector<SpawnerSpot> BuildSpawners() {
    const int last = kColumns - 1;
    const int bottom = kRows - 1;
    // Integer division gives row 13, the exact middle of 27 rows, so the side turrets face each
    // other across the arena.
    const int middleRow = kRows / 2;
    const int stub = 12;
    // The stub fills rows 1 to 3, so row 3 is its tip. Seen from the bottom wall the tip is row 26
    // - 3 = 23. Both values must follow the stub in BuildLayout.
    const int stubTip = 3;
    return {
        {1, 1, TowardsCentre(1, 1), kCornerAngle},
        {last - 1, 1, TowardsCentre(last - 1, 1), kCornerAngle},
        {1, bottom - 1, TowardsCentre(1, bottom - 1), kCornerAngle},
        {last - 1, bottom - 1, TowardsCentre(last - 1, bottom - 1), kCornerAngle},
        {0, middleRow, {1.f, 0.f}, kSideAngle},
        {last, middleRow, {-1.f, 0.f}, kSideAngle},
        {stub, stubTip, {0.f, 1.f}, kStubAngle},
        {last - stub, stubTip, {0.f, 1.f}, kStubAngle},
        {stub, bottom - stubTip, {0.f, -1.f}, kStubAngle},
        {last - stub, bottom - stubTip, {0.f, -1.f}, kStubAngle},
    };
}

bool IsSpawnerCell(const std::vector<SpawnerSpot>& spawners, int column, int row) {
    return std::any_of(spawners.begin(), spawners.end(),
                       [&](const SpawnerSpot& s) { return s.column == column && s.row == row; });
}

// Reduces a direction to a step of one cell. A corner's (0.88, 0.47) gives (1, 1), the diagonal
// neighbour, while a side turret's (1, 0) stays straight. The threshold must remain below 0.47, or
// corner turrets would mark the cell beside them, which is wall.
int Step(float component) {
    const float threshold = 0.3f;
    return component > threshold ? 1 : component < -threshold ? -1 : 0;
}

// The floor cell a turret shoots across first; it gets warning stripes.
bool IsHazardCell(const std::vector<SpawnerSpot>& spawners, int column, int row) {
    return std::any_of(spawners.begin(), spawners.end(), [&](const SpawnerSpot& s) {
        return s.column + Step(s.facing.x) == column && s.row + Step(s.facing.y) == row;
    });
}

// Channels use the scale 0 to 255 but may leave that range during mixing and brightening; ToColor
// brings them back at the end.
struct Rgb {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
};

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
// At t = 0 this is `a`, at t = 1 it is `b`. `t` is not limited here, so callers pass a value
// already between 0 and 1.
Rgb Mix(Rgb a, Rgb b, float t) { return a * (1.f - t) + b * t; }

// `id` counts from zero and is written to the map as PlayerID; it also decides how many pips the
// avatar shows. `file` is relative to the assets directory, both for saving and in the map's
// Texture property.
struct PlayerLook {
    int id;
    int column;  // the start's centre lies on this tile corner
    int row;
    Rgb colour;
    const char* file;
};

// Player 1 and 2 start in opposite corners, so a two-player round is even.
const std::array<PlayerLook, 4> kPlayers = {{
    {0, 18, 7, {222, 62, 62}, "Players/Player1.png"},
    {1, 30, 20, {58, 124, 232}, "Players/Player2.png"},
    {2, 30, 7, {72, 192, 92}, "Players/Player3.png"},
    {3, 18, 20, {176, 96, 232}, "Players/Player4.png"},
}};

// A start lies on a tile corner, not in a tile's middle, so no half tile is added: column 18, row
// 7 gives (720, 280).
Vec2 PlayerCentre(const PlayerLook& player) {
    return {static_cast<float>(player.column * kTile), static_cast<float>(player.row * kTile)};
}

// ---------------------------------------------------------------------------
// Pixel helpers

float Clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

// The limits are applied before the cast, because a brightened channel can pass 255 and would not
// fit into eight bits.
sf::Uint8 Channel(float v) { return static_cast<sf::Uint8>(std::lround(std::min(255.f, std::max(0.f, v)))); }

// `alpha` runs from 0 to 1, unlike the colour channels, and is scaled to 255 here.
sf::Color ToColor(Rgb c, float alpha = 1.f) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha * 255.f)};
}

// A fixed pseudo-random value in [0, 1) per pixel, so every run paints the same pictures.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic is used on purpose: it wraps on overflow by definition, where signed
    // overflow would be undefined. Different seeds give separate patterns at the same position.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 16 bits and divides by 65536, so the largest result is 65535 / 65536 and 1 is
    // never reached.
    return static_cast<float>(h & 0xFFFFu) / 65536.f;
}

// `amount` is the full width of the variation: 0.12 scales the colour by 0.94 up to just under
// 1.06. The same factor applies to the three channels, so the hue stays.
Rgb Grain(Rgb c, int x, int y, int seed, float amount) { return c * (1.f + (Hash(x, y, seed) - 0.5f) * amount); }

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

// Coverage of a line of half-width `half` at distance `d` from its centre, softened over one pixel.
float LineCoverage(float d, float half) { return Clamp01(half + 0.5f - std::fabs(d)); }

// ---------------------------------------------------------------------------
// Tiles: every distinct tile the layout needs is described by a recipe and
// painted once into the tileset.

enum class TileKind { Floor, Wall, Pillar, Vent };
// FloorPlate derives its grain seed from the numeric value, so reordering these entries changes
// the painted pictures.
enum class FloorLook { Plain, Worn, Riveted, Scratched, Hazard };

// One bit per neighbour, so a set of solid neighbours fits in one int and can be part of a
// recipe's key. The diagonals are needed to find inner corners.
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

// Holds whatever a tile's pixels depend on. Cells with equal recipes share one tile in the sheet,
// so painting must not depend on anything about a cell that is absent here.
struct TileRecipe {
    TileKind kind = TileKind::Floor;
    FloorLook look = FloorLook::Plain;
    int sides = 0;  // solid neighbours of a wall, or shadow bits of a floor
    bool centreZone = false;
    // Markings that run across tiles (the centre ring, the start pads) make a
    // tile unique; such a tile records its cell, -1 otherwise.
    int markedColumn = -1;
    int markedRow = -1;

    // A new field must be added here as well. Otherwise recipes that differ in it count as equal,
    // and one cell is shown with the other's picture.
    auto Key() const { return std::make_tuple(kind, look, sides, centreZone, markedColumn, markedRow); }
    // std::map in TileSheet needs this ordering; two recipes count as the same when neither is
    // less than the other.
    bool operator<(const TileRecipe& other) const { return Key() < other.Key(); }
};

struct Palette {
    Rgb top;
    Rgb lit;
    Rgb shaded;
    Rgb outline;
};

const Palette kWallPalette = {{84, 93, 110}, {132, 142, 160}, {48, 53, 65}, {20, 22, 28}};
const Palette kPillarPalette = {{148, 108, 68}, {198, 156, 104}, {90, 62, 38}, {34, 23, 15}};

const Rgb kFloor = {40, 47, 58};
const Rgb kFloorWorn = {38, 44, 54};
const Rgb kCentreTint = {44, 56, 66};
const Rgb kRingColour = {92, 206, 214};
const Rgb kHazardColour = {232, 178, 44};
const Rgb kRivetColour = {96, 104, 118};
const Rgb kVentDark = {18, 18, 22};
const Rgb kVentGlow = {255, 140, 40};
const Rgb kVentCore = {255, 236, 160};

// In pixels, equal to five tiles. IsMarked and InCentreZone use the same radius to decide which
// tiles need the ring and which get the tint.
const float kRingRadius = 200.f;
const float kRingHalfWidth = 2.f;
const float kPadRadius = 36.f;
const float kPadHalfWidth = 1.5f;
// Distance 0 from an open edge is outline and distances 1 to 4 are bevel. The trim, a single
// darker line, follows at distance 8.
const int kBevel = 5;
const int kTrim = kBevel + 3;
const int kShadowDepth = 10;
// The highest pixel coordinate inside a tile, 39; `kLast - x` is therefore the distance from the
// right edge.
const int kLast = kTile - 1;

// --- floor ---

Rgb FloorPlate(FloorLook look, int x, int y) {
    // Takes coordinates within the tile, so the grain repeats wherever the same tile is placed.
    Rgb base = look == FloorLook::Worn ? kFloorWorn : kFloor;
    base = Grain(base, x, y, static_cast<int>(look) + 1, 0.12f);
    // A bright top and left edge and a dark bottom and right edge make the plate look raised under
    // light from the top left. The pixels at the top right and bottom left satisfy both tests and
    // stay bright, because this branch comes first.
    if (x == 0 || y == 0) {
        base = base * 1.22f;
    } else if (x == kLast || y == kLast) {
        base = base * 0.72f;
    }
    return base;
}

Rgb Rivets(Rgb base, int x, int y) {
    // Places four rivets, at 6 and 33 in both directions, equally far from opposite edges.
    const std::array<int, 2> spots = {6, kLast - 6};
    for (int sy : spots) {
        for (int sx : spots) {
            const float d = Distance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(sx),
                                     static_cast<float>(sy));
            // Solid up to 1.4 pixels from the middle, then fading to nothing at 2.4. The shadow
            // has the same shape, moved one pixel down and right.
            const float head = Clamp01(2.4f - d);
            const float shadow = Clamp01(2.4f - Distance(static_cast<float>(x), static_cast<float>(y),
                                                          static_cast<float>(sx + 1), static_cast<float>(sy + 1)));
            // The shadow is weakened where the head covers it and is painted first, so it shows
            // merely as a crescent beside the head.
            base = Mix(base, base * 0.6f, shadow * (1.f - head));
            base = Mix(base, kRivetColour, head);
        }
    }
    return base;
}

Rgb Scratches(Rgb base, int x, int y) {
    // Integer division turns the slope into short level steps: y is 10 at x = 9 and 17 at x = 29.
    // The second scratch rises instead, from 34 at x = 19 to 27 at x = 33.
    const bool first = x > 8 && x < 30 && y == 10 + (x - 8) / 3;
    const bool second = x > 18 && x < 34 && y == 34 - (x - 18) / 2;
    return first || second ? base * 1.18f : base;
}

Rgb HazardStripes(Rgb base, int x, int y) {
    const int margin = 4;
    // Leaves a plain frame four pixels wide, so the plate's bright and dark edges stay visible
    // around the stripes.
    if (x < margin || y < margin || x > kLast - margin || y > kLast - margin) {
        return base;
    }
    // x + y is constant along a diagonal, so bands of six values alternate: sums 12 to 17 are
    // coloured and 18 to 23 are darkened.
    const bool stripe = ((x + y) / 6) % 2 == 0;
    return stripe ? Mix(base, kHazardColour, 0.34f) : base * 0.85f;
}

// Works in arena pixels rather than tile pixels, so that a ring or pad spread over several tiles
// joins up at their borders.
Rgb FloorMarkings(Rgb base, float wx, float wy) {
    // A signed distance from the ring line: negative inside, positive outside. LineCoverage
    // ignores the sign.
    const float ring = Distance(wx, wy, kArenaCentreX, kArenaCentreY) - kRingRadius;
    base = Mix(base, kRingColour, 0.55f * LineCoverage(ring, kRingHalfWidth));
    // A faint glow on both sides of the line, gone at 10 pixels. The ring's reach in IsMarked must
    // be at least that, or the glow would stop at a tile border.
    base = Mix(base, kRingColour, 0.08f * Clamp01(1.f - std::fabs(ring) / 10.f));
    for (const PlayerLook& player : kPlayers) {
        const Vec2 centre = PlayerCentre(player);
        const float d = Distance(wx, wy, centre.x, centre.y);
        // The filled disc is full up to 35 pixels and fades out at 36, where the outline painted
        // next covers its edge.
        base = Mix(base, player.colour, 0.14f * Clamp01(kPadRadius - d));
        base = Mix(base, player.colour, 0.65f * LineCoverage(d - kPadRadius, kPadHalfWidth));
    }
    return base;
}

// Each shadow falls from 1 at the tile's edge to 0 at ten pixels. The strongest one is taken
// rather than the sum, so overlapping shadows don't darken twice.
float ShadowAmount(int sides, int x, int y) {
    const float depth = static_cast<float>(kShadowDepth);
    float amount = 0.f;
    if (sides & ShadowTop) {
        amount = std::max(amount, 1.f - static_cast<float>(y) / depth);
    }
    if (sides & ShadowLeft) {
        amount = std::max(amount, 1.f - static_cast<float>(x) / depth);
    }
    if (sides & ShadowCorner) {
        // The larger coordinate gives a square shadow: at (3, 7) the amount is 0.3. If the top or
        // left shadow is also present, it is at least as strong, so the corner bit then changes
        // nothing.
        amount = std::max(amount, 1.f - static_cast<float>(std::max(x, y)) / depth);
    }
    return Clamp01(amount);
}

float CentreZoneAmount(const TileRecipe& recipe, float wx, float wy) {
    // An unmarked tile may be used in many places, so it gets one value for its whole area. A
    // marked tile knows its cell and can follow the circle pixel by pixel, with a soft edge.
    if (recipe.markedColumn < 0) {
        return recipe.centreZone ? 1.f : 0.f;
    }
    return Clamp01(kRingRadius + 0.5f - Distance(wx, wy, kArenaCentreX, kArenaCentreY));
}

Rgb FloorPixel(const TileRecipe& recipe, int x, int y) {
    // The half moves to the pixel's centre. For an unmarked tile the cell is -1 and these
    // positions mean nothing, so they may be used just where markedColumn has been checked.
    const float wx = static_cast<float>(recipe.markedColumn * kTile + x) + 0.5f;
    const float wy = static_cast<float>(recipe.markedRow * kTile + y) + 0.5f;
    Rgb colour = FloorPlate(recipe.look, x, y);
    // The tint goes on before rivets and stripes, so those details keep their own strength of
    // colour.
    colour = Mix(colour, kCentreTint, 0.5f * CentreZoneAmount(recipe, wx, wy));
    if (recipe.look == FloorLook::Riveted) {
        colour = Rivets(colour, x, y);
    } else if (recipe.look == FloorLook::Scratched) {
        colour = Scratches(colour, x, y);
    } else if (recipe.look == FloorLook::Hazard) {
        colour = HazardStripes(colour, x, y);
    }
    if (recipe.markedColumn >= 0) {
        colour = FloorMarkings(colour, wx, wy);
    }
    // Applied last, so the shadow falls on markings and stripes as well as on the plate.
    const float shadow = ShadowAmount(recipe.sides, x, y);
    // Squaring makes the shadow fade quickly: at the wall the colour drops to 0.45 of its value,
    // while five pixels away the amount 0.5 leaves about 0.86.
    return colour * (1.f - 0.55f * shadow * shadow);
}

// --- walls and pillars ---

struct Edge {
    int distance;
    bool lit;
};

// The nearest edge of the block that borders open floor, measured from (x, y).
Edge NearestOpenEdge(int sides, int x, int y) {
    // kTile is larger than any distance inside a tile, so a block with no open edge near keeps 40
    // and gets neither outline, bevel nor trim.
    Edge best = {kTile, false};
    // The comparison is strict, so on a tie the edge considered first wins. Where west and south
    // are both open, the bottom left pixel belongs to the west edge and counts as lit.
    const auto consider = [&](bool open, int distance, bool lit) {
        if (open && distance < best.distance) {
            best = {distance, lit};
        }
    };
    // For straight edges, north and west face the light and south and east lie in shade, matching
    // the floor shadows.
    consider(!(sides & North), y, true);
    consider(!(sides & West), x, true);
    consider(!(sides & South), kLast - y, false);
    consider(!(sides & East), kLast - x, false);
    // Inner corners (both neighbours solid, the diagonal open): the bevels and
    // trims of the neighbours meet here in a mitre.
    const auto inCorner = [&](int dx, int dy) { return dx <= kTrim && dy <= kTrim; };
    const bool northWest = (sides & North) && (sides & West) && !(sides & NorthWest);
    const bool northEast = (sides & North) && (sides & East) && !(sides & NorthEast);
    const bool southWest = (sides & South) && (sides & West) && !(sides & SouthWest);
    const bool southEast = (sides & South) && (sides & East) && !(sides & SouthEast);
    if (northWest && inCorner(x, y)) {
        // The larger offset continues both neighbours' lines: along y = 0 it equals x, as in the
        // block above, and along x = 0 it equals y, as in the block to the left. At (2, 3) the
        // distance is 3.
        consider(true, std::max(x, y), true);
    }
    if (northEast && inCorner(kLast - x, y)) {
        consider(true, std::max(kLast - x, y), y <= kLast - x);
    }
    if (southWest && inCorner(x, kLast - y)) {
        consider(true, std::max(x, kLast - y), x <= kLast - y);
    }
    if (southEast && inCorner(kLast - x, kLast - y)) {
        consider(true, std::max(kLast - x, kLast - y), false);
    }
    return best;
}

Rgb BlockSurface(TileKind kind, const Palette& palette, int x, int y) {
    // Separate seeds keep the grain of pillars and walls from matching. Vents take the wall's
    // seed.
    Rgb colour = Grain(palette.top, x, y, kind == TileKind::Pillar ? 11 : 7, 0.10f);
    // Adds faint diagonal lines, one for every eighth value of x + y, which sets pillars apart
    // from walls in more than colour.
    if (kind == TileKind::Pillar && (x + y) % 8 == 0) {
        colour = colour * 0.94f;
    }
    return colour;
}

Rgb Vent(Rgb base, int x, int y) {
    const float centre = kTile * 0.5f;
    const float d = Distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, centre, centre);
    const float rimOuter = 13.f;
    const float glowRadius = 10.f;
    // The dark disc reaches further than the glow painted over it, so a dark rim about three
    // pixels wide remains around the vent.
    base = Mix(base, kVentDark, Clamp01(rimOuter + 0.5f - d));
    const float glow = Clamp01(glowRadius + 0.5f - d);
    // Runs from the bright core in the middle to the glow colour at radius 10; at distance 5 the
    // two are mixed half and half.
    const Rgb heat = Mix(kVentGlow, kVentCore, Clamp01(1.f - d / glowRadius));
    return Mix(base, heat, glow);
}

Rgb BlockPixel(const TileRecipe& recipe, int x, int y) {
    // A vent falls into the wall case, so a turret's block matches the wall around it.
    const Palette& palette = recipe.kind == TileKind::Pillar ? kPillarPalette : kWallPalette;
    Rgb colour = BlockSurface(recipe.kind, palette, x, y);
    const Edge edge = NearestOpenEdge(recipe.sides, x, y);
    // The bands must not overlap: 0 is outline, 1 to 4 bevel, 8 trim. Distances 5 to 7 and
    // anything beyond 8 keep the plain surface.
    if (edge.distance == 0) {
        colour = palette.outline;
    } else if (edge.distance < kBevel) {
        colour = Grain(edge.lit ? palette.lit : palette.shaded, x, y, 3, 0.08f);
    } else if (edge.distance == kTrim) {
        colour = colour * 0.86f;
    }
    // Painted after the edge bands, so the round vent covers the trim where they meet. Its disc
    // ends more than six pixels from the tile's edge, which leaves outline and bevel whole.
    if (recipe.kind == TileKind::Vent) {
        colour = Vent(colour, x, y);
    }
    return colour;
}

void PaintTile(sf::Image& sheet, int index, const TileRecipe& recipe) {
    // Turns the index into a place on the sheet, row by row: index 17 is column 1, row 1, so its
    // top left pixel is (40, 40).
    const unsigned left = static_cast<unsigned>((index % kSheetColumns) * kTile);
    const unsigned top = static_cast<unsigned>((index / kSheetColumns) * kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const Rgb colour = recipe.kind == TileKind::Floor ? FloorPixel(recipe, x, y) : BlockPixel(recipe, x, y);
            sheet.setPixel(left + static_cast<unsigned>(x), top + static_cast<unsigned>(y), ToColor(colour));
        }
    }
}

// Distinct recipes in order of first use; a tile's index is its place here.
class TileSheet {
public:
    // Looks up a recipe and appends it if it is new. Recipes are never removed or reordered, so an
    // index already handed out stays valid while more are added.
    int IndexOf(const TileRecipe& recipe) {
        const auto found = indices.find(recipe);
        if (found != indices.end()) {
            return found->second;
        }
        const int index = static_cast<int>(recipes.size());
        indices.emplace(recipe, index);
        recipes.push_back(recipe);
        return index;
    }

    // Rounds up to whole rows: 17 recipes give (17 + 15) / 16 = 2 rows.
    int RowCount() const { return (static_cast<int>(recipes.size()) + kSheetColumns - 1) / kSheetColumns; }
    // Counts the places on the sheet, including unused ones at the end of the last row, since the
    // map must describe the full picture. Seventeen recipes give 32.
    int TileCount() const { return RowCount() * kSheetColumns; }
    unsigned PixelWidth() const { return static_cast<unsigned>(kSheetColumns * kTile); }
    unsigned PixelHeight() const { return static_cast<unsigned>(RowCount() * kTile); }

    // Paints the recipes known at this moment, so the layers must have been assigned first. Unused
    // places stay transparent.
    sf::Image Paint() const {
        sf::Image sheet;
        sheet.create(PixelWidth(), PixelHeight(), sf::Color::Transparent);
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            PaintTile(sheet, static_cast<int>(i), recipes[i]);
        }
        return sheet;
    }

private:
    // The map finds a recipe quickly and the vector keeps the order of first use. IndexOf adds to
    // both together; each stored index must be the recipe's position in the vector.
    std::map<TileRecipe, int> indices;
    std::vector<TileRecipe> recipes;
};

// --- choosing the tile of each cell ---

int SolidSides(const Grid& grid, int c, int r) {
    int sides = 0;
    const auto add = [&](int dc, int dr, int bit) { sides |= grid.Solid(c + dc, r + dr) ? bit : 0; };
    // Rows count downwards, so north is row - 1.
    add(0, -1, North);
    add(1, 0, East);
    add(0, 1, South);
    add(-1, 0, West);
    add(1, -1, NorthEast);
    add(-1, -1, NorthWest);
    add(1, 1, SouthEast);
    add(-1, 1, SouthWest);
    return sides;
}

int ShadowSides(const Grid& grid, int c, int r) {
    // Looks just up and left, because with light from the top left, walls on the other sides throw
    // no shadow onto this cell. A border cell may be passed too, as Solid accepts positions
    // outside the map.
    return (grid.Solid(c, r - 1) ? ShadowTop : 0) | (grid.Solid(c - 1, r) ? ShadowLeft : 0) |
           (grid.Solid(c - 1, r - 1) ? ShadowCorner : 0);
}

// Whether a tile's square comes within `reach` of the circle of `radius` around (cx, cy).
bool TouchesCircle(int c, int r, float cx, float cy, float radius, float reach) {
    const float left = static_cast<float>(c * kTile);
    const float top = static_cast<float>(r * kTile);
    // Limiting the circle's centre to the square gives the square's nearest point, which is the
    // centre itself when it lies inside. The farthest point of a square is one of its corners, so
    // four distances suffice.
    const float nearX = std::clamp(cx, left, left + kTile);
    const float nearY = std::clamp(cy, top, top + kTile);
    float farDistance = 0.f;
    for (float x : {left, left + kTile}) {
        for (float y : {top, top + kTile}) {
            farDistance = std::max(farDistance, Distance(cx, cy, x, y));
        }
    }
    const float nearDistance = Distance(cx, cy, nearX, nearY);
    // The line passes near when the square is neither wholly outside nor wholly inside. Cell (24,
    // 13) touches the arena's centre but reaches just 44.7 pixels from it, well short of 200 - 12,
    // so the ring misses it.
    return nearDistance <= radius + reach && farDistance >= radius - reach;
}

bool IsMarked(int c, int r) {
    // Both reaches must cover what FloorMarkings paints: the ring's glow ends 10 pixels from its
    // line, and the pad's outline ends 2 pixels from its own. A smaller reach would cut markings
    // off at tile borders.
    const float ringReach = 12.f;
    const float padReach = 2.f;
    if (TouchesCircle(c, r, kArenaCentreX, kArenaCentreY, kRingRadius, ringReach)) {
        return true;
    }
    // TouchesCircle finds the pad's outline but would pass over a tile lying wholly inside a
    // larger pad; the second test catches such tiles by their centre. The four tiles around a
    // start have their centres 28.3 pixels away, inside the radius of 36.
    return std::any_of(kPlayers.begin(), kPlayers.end(), [&](const PlayerLook& player) {
        const Vec2 centre = PlayerCentre(player);
        return TouchesCircle(c, r, centre.x, centre.y, kPadRadius, padReach) ||
               Distance(centre.x, centre.y, (c + 0.5f) * kTile, (r + 0.5f) * kTile) < kPadRadius;
    });
}

// Only for unmarked cells, which lie wholly inside or wholly outside the ring.
bool InCentreZone(int c, int r) {
    const Vec2 centre = CellCentre(c, r);
    return Distance(centre.x, centre.y, kArenaCentreX, kArenaCentreY) < kRingRadius;
}

FloorLook PickFloorLook(int c, int r) {
    // Hashes the cell's position instead of drawing random numbers, so a cell keeps its look from
    // run to run, whatever order cells are visited in.
    const float roll = Hash(c, r, 99);
    // The limits are cumulative, so the shares are about 62 percent plain, 18 worn, 11 riveted and
    // 9 scratched.
    if (roll < 0.62f) return FloorLook::Plain;
    if (roll < 0.8f) return FloorLook::Worn;
    if (roll < 0.91f) return FloorLook::Riveted;
    return FloorLook::Scratched;
}

TileRecipe FloorRecipe(const Grid& grid, const std::vector<SpawnerSpot>& spawners, int c, int r) {
    TileRecipe recipe;
    if (grid.Solid(c, r)) {
        // The default recipe is returned unchanged, so the solid cells share a single background
        // tile instead of adding new ones.
        return recipe;  // hidden under the wall
    }
    // Warning stripes take precedence over the chosen look, so a turret's first cell is always
    // recognisable.
    recipe.look = IsHazardCell(spawners, c, r) ? FloorLook::Hazard : PickFloorLook(c, r);
    recipe.sides = ShadowSides(grid, c, r);
    if (IsMarked(c, r)) {
        // Recording the cell makes the recipe unique and lets FloorPixel work out arena positions.
        // centreZone stays false here, since a marked tile's tint is worked out per pixel.
        recipe.markedColumn = c;
        recipe.markedRow = r;
    } else {
        recipe.centreZone = InCentreZone(c, r);
    }
    return recipe;
}

// Meant for solid cells: a floor cell passed here would come out as a wall.
TileRecipe BlockRecipe(const Grid& grid, const std::vector<SpawnerSpot>& spawners, int c, int r) {
    TileRecipe recipe;
    recipe.kind = grid.At(c, r) == Cell::Pillar ? TileKind::Pillar : TileKind::Wall;
    // Replaces the kind chosen above, so a cell with a turret is a vent whatever it was built
    // from.
    if (IsSpawnerCell(spawners, c, r)) {
        recipe.kind = TileKind::Vent;
    }
    recipe.sides = SolidSides(grid, c, r);
    return recipe;
}

// Both lists hold one entry per cell, with cell (c, r) at r * kColumns + c. WriteCsv relies on
// that order and on the full length.
struct TileLayers {
    std::vector<int> background;  // global tile numbers, row by row; 0 is empty
    std::vector<int> foreground;
};

// Tiled reserves 0 for an empty cell, so sheet index 0 becomes number 1.
const int kFirstGid = 1;

// Fills the tileset while numbering the cells, so it has to run before the sheet is painted or its
// size written. The visiting order fixes the numbers: cell (0, 0) is wall, so its background
// becomes 1 and its block 2.
TileLayers AssignTiles(const Grid& grid, const std::vector<SpawnerSpot>& spawners, TileSheet& tileset) {
    TileLayers layers;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            layers.background.push_back(kFirstGid + tileset.IndexOf(FloorRecipe(grid, spawners, c, r)));
            layers.foreground.push_back(grid.Solid(c, r) ? kFirstGid + tileset.IndexOf(BlockRecipe(grid, spawners, c, r))
                                                         : 0);
        }
    }
    return layers;
}

// ---------------------------------------------------------------------------
// Blockers: solid cells merged into as few rectangles as a greedy sweep finds,
// covering every solid cell once and no floor.

struct CellRect {
    int column;
    int row;
    int width;
    int height;
};

std::vector<CellRect> MergeSolidCells(const Grid& grid) {
    // Cells already covered by a rectangle, which keeps the rectangles from overlapping.
    std::array<std::array<bool, kColumns>, kRows> taken{};
    const auto free = [&](int c, int r) {
        return grid.Solid(c, r) && !taken[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    std::vector<CellRect> rects;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!free(c, r)) {
                continue;
            }
            int width = 1;
            // The range check must come first: Solid reports true beyond the map, and `taken`
            // would then be read outside its bounds. The same holds for the rows below.
            while (c + width < kColumns && free(c + width, r)) {
                ++width;
            }
            int height = 1;
            // A further row is taken only if it is free over the full width. The top wall, 48
            // cells wide, therefore stays one row high, since row 1 has floor in it, and the side
            // walls become separate rectangles.
            const auto rowFree = [&](int row) {
                for (int i = c; i < c + width; ++i) {
                    if (!free(i, row)) return false;
                }
                return true;
            };
            while (r + height < kRows && rowFree(r + height)) {
                ++height;
            }
            // Marks the rectangle before the sweep moves on, so its remaining cells are skipped,
            // including those in later rows.
            for (int rr = r; rr < r + height; ++rr) {
                for (int cc = c; cc < c + width; ++cc) {
                    taken[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] = true;
                }
            }
            rects.push_back({c, r, width, height});
        }
    }
    return rects;
}

// ---------------------------------------------------------------------------
// Map file, written exactly as Tiled 1.8 saves it, so that opening and saving
// it in the editor changes nothing.

std::string Number(float value) {
    std::ostringstream text;
    text.precision(4);
    // Fixed notation always writes a decimal point, so removing zeros stops there at the latest:
    // 70.0000 becomes "70." and then "70", never "7". 0.88235 becomes "0.8824".
    text << std::fixed << value;
    std::string s = text.str();
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    // A tiny negative value rounds to "-0.0000" and is shortened to "-0"; it is written as plain
    // zero.
    return s == "-0" ? "0" : s;
}

void WriteCsv(std::ostream& out, const std::vector<int>& tiles) {
    out << "  <data encoding=\"csv\">\n";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // A comma follows each number except the very last, so rows other than the final one
            // end in a comma before the line break.
            const bool lastCell = r == kRows - 1 && c == kColumns - 1;
            out << tiles[static_cast<std::size_t>(r * kColumns + c)] << (lastCell ? "" : ",");
        }
        out << "\n";
    }
    out << "</data>\n";
}

void WriteLayer(std::ostream& out, int id, const char* name, const std::vector<int>& tiles) {
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << kColumns << "\" height=\"" << kRows
        << "\">\n";
    WriteCsv(out, tiles);
    out << " </layer>\n";
}

// `name` and `type` are pointers whose text must outlive the object; string literals do. `value`
// owns its text, because numbers are formatted at run time. Nothing is escaped on writing, so the
// text must suit an XML attribute as it stands.
struct Property {
    const char* name;
    const char* type;  // as Tiled writes it; empty for a string
    std::string value;
};

// Position and size are whole pixels, with x and y at the top left corner, also for ellipses.
struct MapObjectText {
    const char* name;
    const char* type;
    int x;
    int y;
    int width;
    int height;
    bool ellipse;
    std::vector<Property> properties;
};

void WriteObject(std::ostream& out, int id, const MapObjectText& object) {
    out << "  <object id=\"" << id << "\" name=\"" << object.name << "\" type=\"" << object.type << "\" x=\""
        << object.x << "\" y=\"" << object.y << "\" width=\"" << object.width << "\" height=\"" << object.height
        << "\"";
    // An object with nothing inside is written as a single closed tag; the blockers take this
    // path.
    if (object.properties.empty() && !object.ellipse) {
        out << "/>\n";
        return;
    }
    out << ">\n";
    if (!object.properties.empty()) {
        out << "   <properties>\n";
        for (const Property& property : object.properties) {
            out << "    <property name=\"" << property.name << "\"";
            if (*property.type) {
                out << " type=\"" << property.type << "\"";
            }
            out << " value=\"" << property.value << "\"/>\n";
        }
        out << "   </properties>\n";
    }
    if (object.ellipse) {
        out << "   <ellipse/>\n";
    }
    out << "  </object>\n";
}

struct ObjectGroupText {
    const char* name;
    const char* colour;
    std::vector<MapObjectText> objects;
};

// "Texture" stays a plain string: Tiled keeps file properties relative to the
// map, but the game reads this one relative to the assets directory.
std::vector<MapObjectText> PlayerObjects() {
    std::vector<MapObjectText> objects;
    for (const PlayerLook& player : kPlayers) {
        const Vec2 centre = PlayerCentre(player);
        const int half = kPlayerSize / 2;
        // Moves from the centre to the top left corner: the first player's start at (720, 280)
        // becomes (688, 248).
        objects.push_back({"Player", "Player", static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half,
                           kPlayerSize, kPlayerSize, true,
                           {{"PlayerID", "int", std::to_string(player.id)}, {"Texture", "", player.file}}});
    }
    return objects;
}

std::vector<MapObjectText> BlockerObjects(const Grid& grid) {
    std::vector<MapObjectText> objects;
    for (const CellRect& rect : MergeSolidCells(grid)) {
        // Multiplying cells by the tile size puts the blocker exactly over its tiles. The top wall
        // becomes x 0, y 0, 1920 wide and 40 high.
        objects.push_back({"Blocker", "Blocker", rect.column * kTile, rect.row * kTile, rect.width * kTile,
                           rect.height * kTile, false, {}});
    }
    return objects;
}

// A bullet leaves with its top-left corner on the spawner, so the spawner sits
// half a bullet up and left of the vent's centre.
std::vector<MapObjectText> SpawnerObjects(const std::vector<SpawnerSpot>& spawners) {
    std::vector<MapObjectText> objects;
    for (const SpawnerSpot& spot : spawners) {
        const Vec2 centre = CellCentre(spot.column, spot.row);
        const int half = kBulletSize / 2;
        // For the turret in cell (1, 1) the centre (60, 60) becomes (52, 52), with a size of 16 by
        // 16.
        objects.push_back({"Spawner", "Spawner", static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half,
                           kBulletSize, kBulletSize, true,
                           {{"FacingX", "float", Number(spot.facing.x)},
                            {"FacingY", "float", Number(spot.facing.y)},
                            {"Fullangle", "float", Number(spot.fullAngle)}}});
    }
    return objects;
}

// The tileset must already hold the recipes behind both layers, because its tile count and picture
// size are written into the header.
void WriteMap(const fs::path& file, const TileLayers& layers, const TileSheet& tileset,
              const std::vector<ObjectGroupText>& groups) {
    const int tileLayerCount = 2;
    // The header has to name the next free ids before any layer is written, so they are counted in
    // advance. Two tile layers and three groups use ids 1 to 5, making the next one 6.
    const int nextLayerId = tileLayerCount + static_cast<int>(groups.size()) + 1;
    int objectCount = 0;
    for (const ObjectGroupText& group : groups) {
        objectCount += static_cast<int>(group.objects.size());
    }
    // Binary mode keeps "\n" as a single byte on Windows too, so the file is the same on each
    // platform.
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << kColumns << "\" height=\"" << kRows << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile
        << "\" infinite=\"0\" nextlayerid=\"" << nextLayerId << "\" nextobjectid=\"" << objectCount + 1 << "\">\n"
        << " <tileset firstgid=\"" << kFirstGid << "\" name=\"" << kTilesetName << "\" tilewidth=\"" << kTile
        << "\" tileheight=\"" << kTile << "\" tilecount=\"" << tileset.TileCount() << "\" columns=\""
        << kSheetColumns << "\">\n"
        << "  <image source=\"" << kTilesetSource << "\" width=\"" << tileset.PixelWidth() << "\" height=\""
        << tileset.PixelHeight() << "\"/>\n"
        << " </tileset>\n";
    WriteLayer(out, 1, "Background", layers.background);
    WriteLayer(out, 2, "Foreground", layers.foreground);
    int layerId = tileLayerCount + 1;
    // Object ids run on through the groups without restarting, because they must be unique in the
    // whole map. This also keeps the last id equal to the count used in the header.
    int objectId = 1;
    for (const ObjectGroupText& group : groups) {
        out << " <objectgroup color=\"" << group.colour << "\" id=\"" << layerId++ << "\" name=\"" << group.name
            << "\">\n";
        for (const MapObjectText& object : group.objects) {
            WriteObject(out, objectId++, object);
        }
        out << " </objectgroup>\n";
    }
    out << "</map>\n";
}

// ---------------------------------------------------------------------------
// Avatars and bullet

const float kAvatarRadius = 30.f;
// Pixels more than 27.5 from the centre get the dark rim.
const float kAvatarRim = 2.5f;
const Rgb kWhite = {255, 255, 255};

// A point inside the upward-pointing triangle (apex, then the two base corners).
bool InTriangle(float px, float py, Vec2 a, Vec2 b, Vec2 c) {
    // The sign tells on which side of the edge from p0 to p1 the point lies. A point inside is on
    // the same side of the three edges; accepting both signs makes the order of the corners
    // irrelevant, and points on an edge count as inside.
    const auto side = [&](Vec2 p0, Vec2 p1) { return (p1.x - p0.x) * (py - p0.y) - (p1.y - p0.y) * (px - p0.x); };
    const float s0 = side(a, b);
    const float s1 = side(b, c);
    const float s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Four samples per pixel for smooth edges on the arrow.
float TriangleCoverage(int x, int y, Vec2 a, Vec2 b, Vec2 c) {
    // The result is 0, 0.25, 0.5, 0.75 or 1, by how many of the four sample points lie in the
    // triangle.
    float covered = 0.f;
    for (float sy : {0.25f, 0.75f}) {
        for (float sx : {0.25f, 0.75f}) {
            covered += InTriangle(static_cast<float>(x) + sx, static_cast<float>(y) + sy, a, b, c) ? 0.25f : 0.f;
        }
    }
    return covered;
}

// Rotation 0 faces up: the arrow at the top shows where the player looks.
Rgb AvatarBody(Rgb colour, float px, float py, float d) {
    const float centre = kPlayerSize * 0.5f;
    // The brightest spot lies up and left of the middle, in keeping with the arena's light, and
    // fades over 48 pixels. Even without light the body keeps 0.7 of its colour.
    const float light = Clamp01(1.f - Distance(px, py, centre - 10.f, centre - 12.f) / (kAvatarRadius * 1.6f));
    Rgb body = Mix(colour * 0.7f, Mix(colour, kWhite, 0.25f), light);
    // Replaces the shading rather than blending with it, so the rim is one even, dark tone.
    if (d > kAvatarRadius - kAvatarRim) {
        body = colour * 0.38f;
    }
    return body;
}

sf::Image PaintAvatar(const PlayerLook& player) {
    sf::Image image;
    image.create(kPlayerSize, kPlayerSize, sf::Color::Transparent);
    const float centre = kPlayerSize * 0.5f;
    // The tip is 26 pixels above the centre, just inside the rim, which starts at 27.5; a higher
    // tip would run into it.
    const Vec2 apex = {centre, 6.f};
    const Vec2 baseLeft = {centre - 10.f, 21.f};
    const Vec2 baseRight = {centre + 10.f, 21.f};
    const float pipRadius = 3.f;
    const float pipGap = 9.f;
    const float pipRow = centre + 12.f;
    // Centres the row of pips whatever their number. Player id 0 has one at x = 32; id 3 has four,
    // at 18.5, 27.5, 36.5 and 45.5.
    const float firstPip = centre - pipGap * static_cast<float>(player.id) * 0.5f;
    for (int y = 0; y < kPlayerSize; ++y) {
        for (int x = 0; x < kPlayerSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = Distance(px, py, centre, centre);
            // Opaque up to 29.5 pixels from the centre and gone at 30.5, which smooths the disc's
            // outline. Pixels beyond that are skipped and stay transparent.
            const float alpha = Clamp01(kAvatarRadius + 0.5f - d);
            if (alpha <= 0.f) {
                continue;
            }
            Rgb colour = AvatarBody(player.colour, px, py, d);
            colour = Mix(colour, kWhite, 0.92f * TriangleCoverage(x, y, apex, baseLeft, baseRight));
            // One pip per player number, for those who cannot tell the colours apart.
            for (int pip = 0; pip <= player.id; ++pip) {
                const float pipX = firstPip + pipGap * static_cast<float>(pip);
                // Body, arrow and pips are mixed in this order, each over the last, and share the
                // disc's alpha.
                colour = Mix(colour, kWhite, 0.85f * Clamp01(pipRadius + 0.5f - Distance(px, py, pipX, pipRow)));
            }
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), ToColor(colour, alpha));
        }
    }
    return image;
}

const Rgb kBulletCore = {255, 255, 235};
const Rgb kBulletBody = {255, 214, 64};
const Rgb kBulletRim = {255, 104, 32};

sf::Image PaintBullet() {
    sf::Image image;
    image.create(kBulletSize, kBulletSize, sf::Color::Transparent);
    const float centre = kBulletSize * 0.5f;
    // The disc is opaque up to 7 pixels and fades out at 8, exactly at the picture's edge, so it
    // isn't cut off.
    const float radius = centre - 0.5f;
    for (int y = 0; y < kBulletSize; ++y) {
        for (int x = 0; x < kBulletSize; ++x) {
            const float d = Distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, centre, centre);
            const float alpha = Clamp01(radius + 0.5f - d);
            if (alpha <= 0.f) {
                continue;
            }
            // On the fading edge d can exceed the radius, making t slightly more than 1; the outer
            // blend is therefore limited below.
            const float t = d / radius;
            // Two blends that meet at t = 0.45, about 3.4 pixels out: core to body inside, body to
            // rim outside. Both give the body colour there, so no seam shows.
            const Rgb colour = t < 0.45f ? Mix(kBulletCore, kBulletBody, t / 0.45f)
                                         : Mix(kBulletBody, kBulletRim, Clamp01((t - 0.45f) / 0.55f));
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), ToColor(colour, alpha));
        }
    }
    return image;
}

// ---------------------------------------------------------------------------

bool Save(const sf::Image& image, const fs::path& file) {
    // Directories that already exist are no error. If one cannot be created, this throws instead
    // of returning false.
    fs::create_directories(file.parent_path());
    // The picture format follows from the file name's extension.
    if (!image.saveToFile(file.string())) {
        std::cerr << "cannot write " << file << "\n";
        return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    const Grid grid = BuildLayout();
    const std::vector<SpawnerSpot> spawners = BuildSpawners();

    TileSheet tileset;
    // Fills `tileset` as well as returning the layers, so it must come before Paint and WriteMap.
    const TileLayers layers = AssignTiles(grid, spawners, tileset);
    // The first picture that cannot be saved ends the run with exit code 1. Files saved earlier
    // remain, and the map, which comes last, is not written.
    if (!Save(tileset.Paint(), assets / kTilesetFile)) {
        return 1;
    }
    for (const PlayerLook& player : kPlayers) {
        if (!Save(PaintAvatar(player), assets / player.file)) {
            return 1;
        }
    }
    if (!Save(PaintBullet(), assets / kBulletFile)) {
        return 1;
    }

    const fs::path mapFile = assets / kMapFile;
    // Opening a file for writing does not create its directory, and the map doesn't go through
    // Save, so the directory is made here.
    fs::create_directories(mapFile.parent_path());
    // The order of the groups sets their layer ids, 3 to 5, and the object ids: the four players
    // get 1 to 4, then come blockers and spawners.
    WriteMap(mapFile, layers, tileset,
             {{"Players", "#ffffff", PlayerObjects()},
              {"Blockers", "#ff5050", BlockerObjects(grid)},
              {"Spawners", "#ffaa00", SpawnerObjects(spawners)}});
    std::cout << "wrote " << mapFile.string() << " (" << tileset.TileCount() << " tiles)\n";
    return 0;
}
