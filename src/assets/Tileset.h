#pragma once

#include <string>

// One tileset of a map: an image cut into tiles, numbered from firstGid.
struct Tileset {
    int firstGid = 0;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    // Relative to the maps directory, also for a tileset kept in its own file.
    std::string imageSource;
    // The image file itself when it was found beside a user's map, in the
    // user's maps folder; empty for an image under the assets.
    std::string imageFile;
    // Pixels around the tiles and between them in the image.
    int margin = 0;
    int spacing = 0;
    // The image colour that stands for transparency, as six hex digits; empty for none.
    std::string transparentColour;
    // The tileset file the map refers to, relative to the maps directory;
    // empty when the tileset is written in the map.
    std::string source;
};
