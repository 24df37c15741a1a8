/*
 * Holds one map group's objects in document order, visible by default.
 */
#pragma once

#include <string>
#include <vector>

#include "assets/MapObject.h"

struct ObjectGroup {
    std::string name;
    bool visible = true;
    std::vector<MapObject> objects;
};
