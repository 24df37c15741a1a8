#pragma once

#include <vector>

#include "assets/MapProperty.h"
#include "assets/ObjectGroup.h"
#include "assets/TileLayer.h"
#include "assets/Tileset.h"

// What a Tiled map holds for the game, in document order within each kind.
// It knows nothing about drawing.
struct TileMap {
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // The map's own properties, such as its "name".
    std::vector<MapProperty> properties;
    std::vector<Tileset> tilesets;
    std::vector<TileLayer> layers;
    std::vector<ObjectGroup> objectGroups;
};
