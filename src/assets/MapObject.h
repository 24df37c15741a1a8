#pragma once

#include <string>
#include <vector>

#include "assets/MapProperty.h"

// One object of an object group; `type` says what the level makes of it.
struct MapObject {
    std::string name;
    std::string type;
    int gid = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<MapProperty> properties;
};
