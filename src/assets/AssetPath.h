#pragma once

#include <string>

// Joins a path that a map names to `root` and checks that the result stays
// inside `assetsRoot`: absolute paths and paths that climb out are refused, as
// are symbolic links that lead out (a link to a file inside is fine). Maps
// name their files, so a map must not reach the rest of the disk.
bool ResolveAssetPath(const std::string& assetsRoot, const std::string& root, const std::string& named,
                      std::string& resolved);
