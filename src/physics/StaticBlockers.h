#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class GameObject;

// The blockers at rest, indexed once by where they stand: a grid of cells over
// their bounds, so that a step looks only at the blockers near a player or on
// its path instead of at every blocker of the level.
class StaticBlockers {
public:
    struct Rect {
        float left;
        float top;
        float right;
        float bottom;
    };
    struct Blocker {
        // Its bounds as the broad phase widens them.
        Rect bounds;
        std::uint32_t index;
        std::uint8_t kind;
        const GameObject* owner;
        // Its boxes that are not disabled, as a player's move is stopped by them.
        std::uint32_t firstBox;
        std::uint32_t boxCount;
    };

    void Clear();
    void Add(Rect bounds, std::uint32_t index, std::uint8_t kind, const GameObject* owner,
             const std::vector<Rect>& boxes);
    // Sorts the blockers added into the cells; call once after the last Add.
    void Build();
    bool Empty() const { return blockers.empty(); }
    const Rect& Box(std::uint32_t at) const { return boxes[at]; }

    // Calls `visit` once with each blocker whose bounds may overlap the area
    // (a NaN side reaches everywhere), in no particular order.
    template <typename Visit>
    void ForEachNear(Rect area, Visit&& visit) const;

private:
    int Column(float x) const;
    int Row(float y) const;
    int Cell(float at, float origin, int count) const;

    std::vector<Blocker> blockers;
    std::vector<Rect> boxes;
    float left = 0.f;
    float top = 0.f;
    float cellSize = 1.f;
    int columns = 0;
    int rows = 0;
    // Cell c holds blockers cellItems[cellStart[c] .. cellStart[c + 1]).
    std::vector<std::uint32_t> cellStart;
    std::vector<std::uint32_t> cellItems;
    // A blocker in several cells is visited once a query: the query it was last seen by.
    mutable std::vector<std::uint32_t> seenBy;
    mutable std::uint32_t query = 0;
};

template <typename Visit>
void StaticBlockers::ForEachNear(Rect area, Visit&& visit) const {
    if (blockers.empty()) {
        return;
    }
    const bool plain = area.left <= area.right && area.top <= area.bottom;
    const int firstColumn = plain ? Column(area.left) : 0;
    const int lastColumn = plain ? Column(area.right) : columns - 1;
    const int firstRow = plain ? Row(area.top) : 0;
    const int lastRow = plain ? Row(area.bottom) : rows - 1;
    if (++query == 0) {
        std::fill(seenBy.begin(), seenBy.end(), 0);
        query = 1;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                     static_cast<std::size_t>(column);
            for (std::uint32_t item = cellStart[cell]; item < cellStart[cell + 1]; ++item) {
                const std::uint32_t at = cellItems[item];
                if (seenBy[at] != query) {
                    seenBy[at] = query;
                    visit(blockers[at]);
                }
            }
        }
    }
}
