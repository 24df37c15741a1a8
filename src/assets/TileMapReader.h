#pragma once

#include <memory>
#include <string>

#include "assets/TileMap.h"

// Reads a Tiled .tmx text (NUL-terminated and writable: it is parsed in
// place) into a map record. Returns null with `error` set to a message for the
// log when the text is not a map the game can read. Keeps no reference to `text`.
std::unique_ptr<TileMap> ParseTileMap(char* text, std::string& error);
