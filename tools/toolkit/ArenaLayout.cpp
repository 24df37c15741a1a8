/*
 * Converts grid cells to pixel positions and tells which cells turrets occupy or fire across,
 * keeping no state.
 */
#include "ArenaLayout.h"

#include <algorithm>

namespace {

// For a unit facing, this picks a neighbouring cell: (0.71, 0.71) steps diagonally, (0.98, 0.2)
// only sideways.
int Step(float component) {
    const float threshold = 0.3f;
    return component > threshold ? 1 : component < -threshold ? -1 : 0;
}

}  // namespace

Vec2 CellCentre(int column, int row) {
    return {(static_cast<float>(column) + 0.5f) * kTile, (static_cast<float>(row) + 0.5f) * kTile};
}

bool IsSpawnerCell(const std::vector<SpawnerSpot>& spawners, int column, int row) {
    return std::any_of(spawners.begin(), spawners.end(),
                       [&](const SpawnerSpot& s) { return s.column == column && s.row == row; });
}

bool IsHazardCell(const std::vector<SpawnerSpot>& spawners, int column, int row) {
    return std::any_of(spawners.begin(), spawners.end(), [&](const SpawnerSpot& s) {
        return s.column + Step(s.facing.x) == column && s.row + Step(s.facing.y) == row;
    });
}

// Adds no half tile, unlike CellCentre: start (3, 2) gives (120, 80).
Vec2 StartCentre(const PlayerStart& start) {
    return {static_cast<float>(start.column * kTile), static_cast<float>(start.row * kTile)};
}
