#pragma once

#include <string>
#include <vector>

// A grid of global tile numbers, row by row from the top; 0 is an empty cell.
struct TileLayer {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<int> tiles;
};
