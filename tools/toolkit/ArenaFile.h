#pragma once

// Arena descriptions: one text file per arena in tools/arenas/, read into an
// Arena. The format is explained at the top of tools/arenas/topdowntest01.arena.

#include "ArenaLayout.h"

#include <filesystem>
#include <string>
#include <vector>

// False, with `error` naming the line, when the file is not a whole, sound description.
bool ReadArena(const std::filesystem::path& file, Arena& arena, std::string& error);

// Every description in tools/arenas/, by file name.
std::vector<std::filesystem::path> ArenaFiles();

// The first arena, whose look the screens and icons share. Exits the tool
// with a message if its description cannot be read.
const Arena& FirstArena();
