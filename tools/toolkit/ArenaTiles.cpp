/*
 * Turns an arena layout into a sheet of distinct tiles and a full picture built from them.
 * AssignTiles walks the grid, reduces each cell to recipes and lets the sheet hand out an index
 * for each; TileSheet::Paint then computes the pixels of every recipe, and PaintArena copies them
 * back cell by cell. All recipes must be collected before the sheet is painted, since its height
 * follows their number, and both steps need the same arena. Cells with equal recipes share one
 * tile, so whatever makes two tiles look different has to be part of the recipe.
 */
#include "ArenaTiles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const Rgb kVentDark = {18, 18, 22};

const float kRingHalfWidth = 2.f;
const float kPadRadius = 36.f;
const float kPadHalfWidth = 1.5f;
const int kBevel = 5;
// With a bevel of 5 this is 8: counted from an open edge, pixel 0 is outline, 1 to 4 are bevel, 5
// to 7 plain surface and 8 the darker trim line.
const int kTrim = kBevel + 3;
const int kShadowDepth = 10;
const int kLast = kTile - 1;

// --- floor ---

Rgb FloorPlate(const ArenaLook& arena, FloorLook look, int x, int y) {
    Rgb base = look == FloorLook::Worn ? arena.worn : arena.floor;
    base = Grain(base, x, y, static_cast<int>(look) + 1, 0.12f);
    if (x == 0 || y == 0) {
        // The bright edge is tested first, so the corners it shares with the dark edge, such as x
        // = 0 with y = kLast, come out bright.
        base = base * 1.22f;
    } else if (x == kLast || y == kLast) {
        base = base * 0.72f;
    }
    return base;
}

Rgb Rivets(Rgb base, Rgb rivet, int x, int y) {
    const std::array<int, 2> spots = {6, kLast - 6};
    for (int sy : spots) {
        for (int sx : spots) {
            const float d = Distance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(sx),
                                     static_cast<float>(sy));
            // Full cover up to 1.4 pixels from the rivet's centre, fading to none at 2.4; at 1.9
            // it is one half.
            const float head = Clamp01(2.4f - d);
            const float shadow = Clamp01(2.4f - Distance(static_cast<float>(x), static_cast<float>(y),
                                                          static_cast<float>(sx + 1), static_cast<float>(sy + 1)));
            // The shadow disc sits one pixel down and right; the factor 1 - head keeps it from
            // darkening the rivet itself.
            base = Mix(base, base * 0.6f, shadow * (1.f - head));
            base = Mix(base, rivet, head);
        }
    }
    return base;
}

Rgb Scratches(Rgb base, int x, int y) {
    // Integer division makes a staircase: x = 9 and 10 give row 10, x = 11 to 13 give row 11, and
    // so on to row 17 at x = 29.
    const bool first = x > 8 && x < 30 && y == 10 + (x - 8) / 3;
    const bool second = x > 18 && x < 34 && y == 34 - (x - 18) / 2;
    return first || second ? base * 1.18f : base;
}

Rgb HazardStripes(Rgb base, Rgb hazard, int x, int y) {
    const int margin = 4;
    if (x < margin || y < margin || x > kLast - margin || y > kLast - margin) {
        return base;
    }
    // Pixels with equal x + y share a band, so the stripes run diagonally: sums 12 to 17 give 2
    // and are tinted, 18 to 23 give 3 and are darkened.
    const bool stripe = ((x + y) / 6) % 2 == 0;
    return stripe ? Mix(base, hazard, 0.34f) : base * 0.85f;
}

// Takes arena pixels, not tile pixels, so a ring or pad that crosses several tiles continues over
// their borders without a break.
Rgb FloorMarkings(const Arena& arena, Rgb base, float wx, float wy) {
    const ArenaLook& look = arena.look;
    if (look.ringRadius > 0.f) {
        // Negative inside the ring, positive outside. The faint glow below reaches 10 pixels
        // either way, which the ring's reach in IsMarked has to cover, or the glow would stop
        // short at a tile border.
        const float ring = Distance(wx, wy, kArenaCentreX, kArenaCentreY) - look.ringRadius;
        base = Mix(base, look.marking, 0.55f * LineCoverage(ring, kRingHalfWidth));
        base = Mix(base, look.marking, 0.08f * Clamp01(1.f - std::fabs(ring) / 10.f));
    }
    for (const PlayerLook& player : kPlayers) {
        // The colour comes from the player and the place from the start at that player's id, so
        // each id in kPlayers must be a valid index into starts.
        const Vec2 centre = StartCentre(arena.starts[static_cast<std::size_t>(player.id)]);
        const float d = Distance(wx, wy, centre.x, centre.y);
        base = Mix(base, player.colour, 0.14f * Clamp01(kPadRadius - d));
        base = Mix(base, player.colour, 0.65f * LineCoverage(d - kPadRadius, kPadHalfWidth));
    }
    return base;
}

// Falls in a straight line from 1 beside the wall to 0 ten pixels away, so y = 5 under a wall
// gives 0.5. Taking the largest amount instead of the sum keeps overlapping shadows from darkening
// twice.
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
        // Since max(x, y) is at least x and at least y, this changes nothing where the top or left
        // bit is set; it shows only below and right of a lone diagonal block.
        amount = std::max(amount, 1.f - static_cast<float>(std::max(x, y)) / depth);
    }
    return Clamp01(amount);
}

// The ring can cut through a marked tile, so its tint is decided per pixel with a soft edge one
// pixel wide. Other tiles are tinted as a whole by the recipe's flag.
float CentreZoneAmount(const ArenaLook& look, const TileRecipe& recipe, float wx, float wy) {
    if (recipe.markedColumn < 0 || look.ringRadius <= 0.f) {
        return recipe.centreZone ? 1.f : 0.f;
    }
    return Clamp01(look.ringRadius + 0.5f - Distance(wx, wy, kArenaCentreX, kArenaCentreY));
}

Rgb FloorPixel(const Arena& arena, const TileRecipe& recipe, int x, int y) {
    const ArenaLook& look = arena.look;
    // Means something only for marked tiles. With the column at -1 it lies outside the arena, so
    // every use of it stands behind a check of markedColumn.
    const float wx = static_cast<float>(recipe.markedColumn * kTile + x) + 0.5f;
    const float wy = static_cast<float>(recipe.markedRow * kTile + y) + 0.5f;
    Rgb colour = FloorPlate(look, recipe.look, x, y);
    colour = Mix(colour, look.centreTint, 0.5f * CentreZoneAmount(look, recipe, wx, wy));
    if (recipe.look == FloorLook::Riveted) {
        colour = Rivets(colour, look.rivet, x, y);
    } else if (recipe.look == FloorLook::Scratched) {
        colour = Scratches(colour, x, y);
    } else if (recipe.look == FloorLook::Hazard) {
        colour = HazardStripes(colour, look.hazard, x, y);
    }
    if (recipe.markedColumn >= 0) {
        colour = FloorMarkings(arena, colour, wx, wy);
    }
    const float shadow = ShadowAmount(recipe.sides, x, y);
    // Applied last so that the markings are darkened too. Squaring makes the shadow fade faster
    // away from the wall: strength 1 leaves 45% of the colour, 0.5 leaves about 86%.
    return colour * (1.f - 0.55f * shadow * shadow);
}

// --- walls and pillars ---

struct Edge {
    int distance;
    bool lit;
};

// The nearest edge of the block that borders open floor, measured from (x, y).
Edge NearestOpenEdge(int sides, int x, int y) {
    // Larger than any distance within the tile, so a block with no open side keeps it and gets no
    // outline, bevel or trim.
    Edge best = {kTile, false};
    const auto consider = [&](bool open, int distance, bool lit) {
        // Strictly less, so on a tie the earlier call wins: where open top and right sides meet,
        // the diagonal pixels stay lit.
        if (open && distance < best.distance) {
            best = {distance, lit};
        }
    };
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
    // Taking the larger offset bends the bands around the corner: x = 3, y = 8 gives 8, so the
    // trim lines arriving from both neighbours join, and only the corner pixel itself becomes
    // outline.
    if (northWest && inCorner(x, y)) {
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

Rgb BlockSurface(TileKind kind, const BlockPalette& palette, int x, int y) {
    Rgb colour = Grain(palette.top, x, y, kind == TileKind::Pillar ? 11 : 7, 0.10f);
    if (kind == TileKind::Pillar && (x + y) % 8 == 0) {
        colour = colour * 0.94f;
    }
    return colour;
}

Rgb Vent(const ArenaLook& look, Rgb base, int x, int y) {
    const float centre = kTile * 0.5f;
    const float d = Distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, centre, centre);
    const float rimOuter = 13.f;
    const float glowRadius = 10.f;
    // The dark disc is 3 pixels wider than the glow painted over it, which leaves a dark rim
    // around the heat.
    base = Mix(base, kVentDark, Clamp01(rimOuter + 0.5f - d));
    const float glow = Clamp01(glowRadius + 0.5f - d);
    // The core colour at the centre gives way evenly to the glow colour at the edge; 5 pixels out
    // it is half of each.
    const Rgb heat = Mix(look.ventGlow, look.ventCore, Clamp01(1.f - d / glowRadius));
    return Mix(base, heat, glow);
}

Rgb BlockPixel(const ArenaLook& look, const TileRecipe& recipe, int x, int y) {
    const BlockPalette& palette = recipe.kind == TileKind::Pillar ? look.pillar : look.wall;
    Rgb colour = BlockSurface(recipe.kind, palette, x, y);
    const Edge edge = NearestOpenEdge(recipe.sides, x, y);
    if (edge.distance == 0) {
        colour = palette.outline;
    } else if (edge.distance < kBevel) {
        colour = Grain(edge.lit ? palette.lit : palette.shaded, x, y, 3, 0.08f);
    } else if (edge.distance == kTrim) {
        colour = colour * 0.86f;
    }
    // The vent goes over the finished wall, so its block keeps the same edges as its neighbours.
    if (recipe.kind == TileKind::Vent) {
        colour = Vent(look, colour, x, y);
    }
    return colour;
}

void PaintTile(const Arena& arena, sf::Image& sheet, int index, const TileRecipe& recipe) {
    // Tiles fill the sheet row by row, 16 to a row: index 17 lands in column 1 of row 1. Blit has
    // to use the same arithmetic to find them again.
    const unsigned left = static_cast<unsigned>((index % kSheetColumns) * kTile);
    const unsigned top = static_cast<unsigned>((index / kSheetColumns) * kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const Rgb colour = recipe.kind == TileKind::Floor ? FloorPixel(arena, recipe, x, y)
                                                                 : BlockPixel(arena.look, recipe, x, y);
            sheet.setPixel(left + static_cast<unsigned>(x), top + static_cast<unsigned>(y), ToColor(colour));
        }
    }
}

// --- choosing the tile of each cell ---

int SolidSides(const Grid& grid, int c, int r) {
    int sides = 0;
    // At the map's border this asks about cells outside the grid, so Solid has to accept such
    // positions.
    const auto add = [&](int dc, int dr, int bit) { sides |= grid.Solid(c + dc, r + dr) ? bit : 0; };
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
    return (grid.Solid(c, r - 1) ? ShadowTop : 0) | (grid.Solid(c - 1, r) ? ShadowLeft : 0) |
           (grid.Solid(c - 1, r - 1) ? ShadowCorner : 0);
}

// Whether a tile's square comes within `reach` of the circle of `radius` around (cx, cy).
bool TouchesCircle(int c, int r, float cx, float cy, float radius, float reach) {
    const float left = static_cast<float>(c * kTile);
    const float top = static_cast<float>(r * kTile);
    // Clamping the centre into the square gives the square's nearest point to it; the farthest
    // point is always one of the four corners.
    const float nearX = std::clamp(cx, left, left + kTile);
    const float nearY = std::clamp(cy, top, top + kTile);
    float farDistance = 0.f;
    for (float x : {left, left + kTile}) {
        for (float y : {top, top + kTile}) {
            farDistance = std::max(farDistance, Distance(cx, cy, x, y));
        }
    }
    const float nearDistance = Distance(cx, cy, nearX, nearY);
    // The circle here is a line, not a disc: a tile that lies wholly inside it, with even its
    // farthest corner short of the line, does not count.
    return nearDistance <= radius + reach && farDistance >= radius - reach;
}

bool IsMarked(const Arena& arena, int c, int r) {
    const float ringReach = 12.f;
    const float padReach = 2.f;
    const float ringRadius = arena.look.ringRadius;
    if (ringRadius > 0.f && TouchesCircle(c, r, kArenaCentreX, kArenaCentreY, ringRadius, ringReach)) {
        return true;
    }
    // The outline test misses a cell lying entirely within a pad, so the distance to the cell's
    // centre catches those; without it the pad's fill would have a hole.
    return std::any_of(arena.starts.begin(), arena.starts.end(), [&](const PlayerStart& start) {
        const Vec2 centre = StartCentre(start);
        return TouchesCircle(c, r, centre.x, centre.y, kPadRadius, padReach) ||
               Distance(centre.x, centre.y, (c + 0.5f) * kTile, (r + 0.5f) * kTile) < kPadRadius;
    });
}

// Only for unmarked cells, which lie wholly inside or wholly outside the ring.
bool InCentreZone(const ArenaLook& look, int c, int r) {
    const Vec2 centre = CellCentre(c, r);
    // Without a ring the radius is not positive, and as no distance is below zero, no cell is in
    // the zone.
    return Distance(centre.x, centre.y, kArenaCentreX, kArenaCentreY) < look.ringRadius;
}

FloorLook PickFloorLook(int c, int r) {
    // The limits are cumulative: for rolls spread evenly from 0 to 1, 62% are plain, 18% worn, 11%
    // riveted and 9% scratched. Hazard is never rolled; FloorRecipe sets it near spawners.
    const float roll = Hash(c, r, 99);
    if (roll < 0.62f) return FloorLook::Plain;
    if (roll < 0.8f) return FloorLook::Worn;
    if (roll < 0.91f) return FloorLook::Riveted;
    return FloorLook::Scratched;
}

TileRecipe FloorRecipe(const Arena& arena, int c, int r) {
    const Grid& grid = arena.grid;
    TileRecipe recipe;
    if (grid.Solid(c, r)) {
        return recipe;  // hidden under the wall
    }
    recipe.look = IsHazardCell(arena.spawners, c, r) ? FloorLook::Hazard : PickFloorLook(c, r);
    recipe.sides = ShadowSides(grid, c, r);
    if (IsMarked(arena, c, r)) {
        // Recording the cell makes the recipe unique and tells FloorPixel where in the arena it
        // is. The flag centreZone stays false, as the tint is then found per pixel.
        recipe.markedColumn = c;
        recipe.markedRow = r;
    } else {
        recipe.centreZone = InCentreZone(arena.look, c, r);
    }
    return recipe;
}

TileRecipe BlockRecipe(const Arena& arena, int c, int r) {
    const Grid& grid = arena.grid;
    TileRecipe recipe;
    recipe.kind = grid.At(c, r) == Cell::Pillar ? TileKind::Pillar : TileKind::Wall;
    // Comes after the choice of wall or pillar because a spawner replaces either.
    if (IsSpawnerCell(arena.spawners, c, r)) {
        recipe.kind = TileKind::Vent;
    }
    recipe.sides = SolidSides(grid, c, r);
    return recipe;
}

void Blit(sf::Image& target, const sf::Image& sheet, int gid, int column, int row) {
    // Zero marks an empty cell, and subtracting kFirstGid from it would give the index -1.
    if (gid < kFirstGid) {
        return;
    }
    const int index = gid - kFirstGid;
    const sf::IntRect tile((index % kSheetColumns) * kTile, (index / kSheetColumns) * kTile, kTile, kTile);
    // The last argument blends by alpha, so transparent pixels of a tile leave the layer below
    // visible.
    target.copy(sheet, static_cast<unsigned>(column * kTile), static_cast<unsigned>(row * kTile), tile, true);
}

}  // namespace

int TileSheet::IndexOf(const TileRecipe& recipe) {
    const auto found = indices.find(recipe);
    if (found != indices.end()) {
        return found->second;
    }
    // Read before the push, so the index equals the recipe's coming place in the vector. Map and
    // vector must grow together, and recipes are never removed, so numbers already handed out stay
    // valid.
    const int index = static_cast<int>(recipes.size());
    indices.emplace(recipe, index);
    recipes.push_back(recipe);
    return index;
}

sf::Image TileSheet::Paint(const Arena& arena) const {
    sf::Image sheet;
    // Sized in whole rows, so 17 recipes make two rows and the 15 unused places stay transparent.
    sheet.create(PixelWidth(), PixelHeight(), sf::Color::Transparent);
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        PaintTile(arena, sheet, static_cast<int>(i), recipes[i]);
    }
    return sheet;
}

TileLayers AssignTiles(const Arena& arena, TileSheet& tileset) {
    const Grid& grid = arena.grid;
    TileLayers layers;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Each cell adds exactly one number to both layers, zero included, which keeps a
            // cell's place at r * kColumns + c as PaintArena expects.
            layers.background.push_back(kFirstGid + tileset.IndexOf(FloorRecipe(arena, c, r)));
            layers.foreground.push_back(grid.Solid(c, r) ? kFirstGid + tileset.IndexOf(BlockRecipe(arena, c, r))
                                                         : 0);
        }
    }
    return layers;
}

sf::Image PaintArena(const Arena& arena) {
    TileSheet tileset;
    // Fills the sheet with recipes, so it has to come before Paint, which would otherwise have
    // nothing to draw.
    const TileLayers layers = AssignTiles(arena, tileset);
    const sf::Image sheet = tileset.Paint(arena);
    sf::Image picture;
    picture.create(kColumns * kTile, kRows * kTile, sf::Color::Black);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r * kColumns + c);
            Blit(picture, sheet, layers.background[cell], c, r);
            Blit(picture, sheet, layers.foreground[cell], c, r);
        }
    }
    return picture;
}
