#include "assets/AssetPath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// `path` is `root` or lies below it; both lexically normal.
bool Inside(const fs::path& path, const fs::path& root) {
    const fs::path inside = path.lexically_relative(root);
    return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

// The absolute path with every link along it followed, as far as it exists.
bool RealPath(const fs::path& path, fs::path& real) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (!error) {
        real = fs::weakly_canonical(absolute, error);
    }
    return !error;
}

}  // namespace

bool ResolveAssetPath(const std::string& assetsRoot, const std::string& root, const std::string& named,
                      std::string& resolved) {
    const fs::path namedPath(named);
    if (named.empty() || namedPath.has_root_path()) {
        return false;
    }
    const fs::path joined = (fs::path(root) / namedPath).lexically_normal();
    if (!Inside(joined, fs::path(assetsRoot).lexically_normal())) {
        return false;
    }
    // The text stays inside; so must the file it names once links are followed.
    fs::path real;
    fs::path realRoot;
    if (!RealPath(joined, real) || !RealPath(assetsRoot, realRoot) || !Inside(real, realRoot)) {
        return false;
    }
    resolved = joined.string();
    return true;
}
