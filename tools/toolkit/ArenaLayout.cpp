#include "ArenaLayout.h"

#include <algorithm>
#include <cmath>

namespace {

void Fill(Grid& grid, int column, int row, int width, int height, Cell kind) {
    for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) {
            grid.Set(c, r, kind);
        }
    }
}

// The same piece in all four quadrants, so no start position is favoured.
void FillMirrored(Grid& grid, int column, int row, int width, int height, Cell kind) {
    const int mirroredColumn = kColumns - column - width;
    const int mirroredRow = kRows - row - height;
    Fill(grid, column, row, width, height, kind);
    Fill(grid, mirroredColumn, row, width, height, kind);
    Fill(grid, column, mirroredRow, width, height, kind);
    Fill(grid, mirroredColumn, mirroredRow, width, height, kind);
}

const float kCornerAngle = 70.f;
const float kSideAngle = 90.f;
const float kStubAngle = 80.f;

// Corner turrets aim at the middle of the arena.
Vec2 TowardsCentre(int column, int row) {
    const Vec2 from = CellCentre(column, row);
    const float dx = kArenaCentreX - from.x;
    const float dy = kArenaCentreY - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return {dx / length, dy / length};
}

int Step(float component) {
    const float threshold = 0.3f;
    return component > threshold ? 1 : component < -threshold ? -1 : 0;
}

}  // namespace

Grid BuildLayout() {
    Grid grid;
    Fill(grid, 0, 0, kColumns, 1, Cell::Wall);
    Fill(grid, 0, kRows - 1, kColumns, 1, Cell::Wall);
    Fill(grid, 0, 0, 1, kRows, Cell::Wall);
    Fill(grid, kColumns - 1, 0, 1, kRows, Cell::Wall);
    // Chamfered corners, each carrying a turret.
    FillMirrored(grid, 1, 1, 2, 1, Cell::Wall);
    FillMirrored(grid, 1, 2, 1, 1, Cell::Wall);
    // Stubs reaching in from the long walls, turrets at their tips.
    FillMirrored(grid, 12, 1, 1, 3, Cell::Wall);
    // Low walls either side of the middle.
    FillMirrored(grid, 5, 13, 4, 1, Cell::Wall);
    // Cover near each start and between the starts.
    FillMirrored(grid, 7, 6, 2, 2, Cell::Pillar);
    FillMirrored(grid, 23, 5, 2, 2, Cell::Pillar);
    // The centre block, a stubby cross.
    Fill(grid, 22, 13, 4, 1, Cell::Pillar);
    Fill(grid, 23, 12, 2, 3, Cell::Pillar);
    return grid;
}

Vec2 CellCentre(int column, int row) {
    return {(static_cast<float>(column) + 0.5f) * kTile, (static_cast<float>(row) + 0.5f) * kTile};
}

std::vector<SpawnerSpot> BuildSpawners() {
    const int last = kColumns - 1;
    const int bottom = kRows - 1;
    const int middleRow = kRows / 2;
    const int stub = 12;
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

bool IsHazardCell(const std::vector<SpawnerSpot>& spawners, int column, int row) {
    return std::any_of(spawners.begin(), spawners.end(), [&](const SpawnerSpot& s) {
        return s.column + Step(s.facing.x) == column && s.row + Step(s.facing.y) == row;
    });
}

Vec2 PlayerCentre(const PlayerLook& player) {
    return {static_cast<float>(player.column * kTile), static_cast<float>(player.row * kTile)};
}
