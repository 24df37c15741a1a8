#pragma once

#include <string>

// One tileset of a map: an image cut into tiles, numbered from firstGid.
struct Tileset {
    int firstGid = 0;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    // Relative to the maps directory.
    std::string imageSource;
};
