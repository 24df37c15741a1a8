#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a cell's tile is turned, as Tiled writes it in the top bits of a gid:
// the diagonal flip (a swap of the tile's axes) comes first, then the
// horizontal and vertical ones.
namespace TileFlip {
const std::uint8_t Diagonal = 1;
const std::uint8_t Vertical = 2;
const std::uint8_t Horizontal = 4;
}  // namespace TileFlip

// A grid of global tile numbers, row by row from the top; 0 is an empty cell.
struct TileLayer {
    std::string name;
    int width = 0;
    int height = 0;
    // 0 (invisible) to 1 (opaque); the whole layer is drawn this strongly.
    float opacity = 1.f;
    // Tile numbers without the flip bits.
    std::vector<int> tiles;
    // TileFlip bits per cell, or empty when no tile of the layer is flipped.
    std::vector<std::uint8_t> flips;
};
