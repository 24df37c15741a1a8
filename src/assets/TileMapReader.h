#pragma once

#include <memory>
#include <string>

#include "assets/TileMap.h"

// Reads a Tiled .tmx text (NUL-terminated and writable: it is parsed in
// place) into a map record. Returns null with `error` set to a message for the
// log when the text is not a map the game can read. Keeps no reference to `text`.
// A tileset kept in its own file is recorded with its firstGid and source only;
// ParseTileset fills in the rest from that file.
std::unique_ptr<TileMap> ParseTileMap(char* text, std::string& error);

// Reads a Tiled .tsx text (as for ParseTileMap) into `tileset`, all but its
// firstGid and source. The image source is left as the file writes it,
// relative to the tileset file. False with `error` set when it cannot be read.
bool ParseTileset(char* text, Tileset& tileset, std::string& error);
