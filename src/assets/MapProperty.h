#pragma once

#include <string>

// A named value a map author attached to an object, kept as text.
struct MapProperty {
    std::string name;
    std::string value;
};
