#include "physics/StaticBlockers.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells about the size of a player: a query then looks at a few cells.
const float kCellSize = 64.f;
// However far the blockers spread, the grid stays this many cells a side at most.
const int kMostCells = 512;

int CellsOver(float length, float size) {
    return std::max(1, static_cast<int>(std::ceil(length / size)));
}

}  // namespace

void StaticBlockers::Clear() {
    blockers.clear();
    boxes.clear();
    cellStart.clear();
    cellItems.clear();
    seenBy.clear();
    columns = 0;
    rows = 0;
}

void StaticBlockers::Add(Rect bounds, std::uint32_t index, std::uint8_t kind, const GameObject* owner,
                         const std::vector<Rect>& ownBoxes) {
    blockers.push_back({bounds, index, kind, owner, static_cast<std::uint32_t>(boxes.size()),
                        static_cast<std::uint32_t>(ownBoxes.size())});
    boxes.insert(boxes.end(), ownBoxes.begin(), ownBoxes.end());
}

// Only blockers with finite bounds are added, so the grid's own bounds are finite.
void StaticBlockers::Build() {
    if (blockers.empty()) {
        return;
    }
    left = blockers.front().bounds.left;
    top = blockers.front().bounds.top;
    float right = blockers.front().bounds.right;
    float bottom = blockers.front().bounds.bottom;
    for (const Blocker& blocker : blockers) {
        left = std::min(left, blocker.bounds.left);
        top = std::min(top, blocker.bounds.top);
        right = std::max(right, blocker.bounds.right);
        bottom = std::max(bottom, blocker.bounds.bottom);
    }
    cellSize = std::max({kCellSize, (right - left) / kMostCells, (bottom - top) / kMostCells});
    columns = CellsOver(right - left, cellSize);
    rows = CellsOver(bottom - top, cellSize);
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // Counted first, then placed: one array for all cells.
    std::vector<std::uint32_t> counts(cells, 0);
    const auto forEachCell = [&](const Blocker& blocker, auto&& use) {
        for (int row = Row(blocker.bounds.top); row <= Row(blocker.bounds.bottom); ++row) {
            for (int column = Column(blocker.bounds.left); column <= Column(blocker.bounds.right); ++column) {
                use(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>(column));
            }
        }
    };
    for (const Blocker& blocker : blockers) {
        forEachCell(blocker, [&](std::size_t cell) { ++counts[cell]; });
    }
    cellStart.assign(cells + 1, 0);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        cellStart[cell + 1] = cellStart[cell] + counts[cell];
    }
    cellItems.assign(cellStart[cells], 0);
    std::vector<std::uint32_t> filled(cellStart.begin(), cellStart.end() - 1);
    for (std::uint32_t at = 0; at < blockers.size(); ++at) {
        forEachCell(blockers[at], [&](std::size_t cell) { cellItems[filled[cell]++] = at; });
    }
    seenBy.assign(blockers.size(), 0);
    query = 0;
}

int StaticBlockers::Column(float x) const {
    return Cell(x, left, columns);
}

int StaticBlockers::Row(float y) const {
    return Cell(y, top, rows);
}

// Outside the grid counts as its edge cell; compared as floats first, so
// that an infinite place never reaches the conversion.
int StaticBlockers::Cell(float at, float origin, int count) const {
    const float cell = (at - origin) / cellSize;
    if (!(cell >= 0.f)) {
        return 0;
    }
    if (cell >= static_cast<float>(count)) {
        return count - 1;
    }
    return static_cast<int>(cell);
}
