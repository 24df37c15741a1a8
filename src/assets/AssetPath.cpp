#include "assets/AssetPath.h"

#include <filesystem>

namespace fs = std::filesystem;

bool ResolveAssetPath(const std::string& assetsRoot, const std::string& root, const std::string& named,
                      std::string& resolved) {
    const fs::path namedPath(named);
    if (named.empty() || namedPath.has_root_path()) {
        return false;
    }
    const fs::path joined = (fs::path(root) / namedPath).lexically_normal();
    const fs::path inside = joined.lexically_relative(fs::path(assetsRoot).lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") {
        return false;
    }
    resolved = joined.string();
    return true;
}
