#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "assets/TileMap.h"

// Reading a map's files from disk: the map text itself and the tileset files
// it names. Nothing here interprets the map; ParseTileMap does.

enum class TextFile { Read, Unopened, TooLarge };

// The whole of a regular file as NUL-terminated, writable text, if it holds at
// most `limit` bytes. When Unopened, `why` ends the log line (RegularFile::Why).
TextFile ReadTextFile(const std::string& path, std::size_t limit, std::vector<char>& text, std::string& why);

// A user's map keeps its tileset files and images beside it, as Tiled names
// them: `folder` is the map's own folder, which lies inside `root`.
struct OwnFolder {
    std::string root;
    std::string folder;
};

// Fills in every tileset the map keeps in a file of its own. The file is named
// relative to the maps directory and must lie inside the assets directory; the
// image it names becomes relative to the maps directory, like an embedded
// tileset's. With an own folder, a tileset file or image found there, inside
// its root, comes first (its image is then given as `imageFile`); one not
// there is looked for under the assets as before. False, with `error` set to
// the log message, at the first that fails.
bool ReadTilesetFiles(TileMap& map, const std::string& assetsPath, const std::string& mapsPath, std::string& error,
                      const std::optional<OwnFolder>& own = std::nullopt);
