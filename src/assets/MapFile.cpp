/*
 * Finds and loads the text files of a map and completes its tilesets. ReadTilesetFiles sends each
 * tileset with a `source` through ReadTilesetFile, which picks the path, loads the text with
 * ReadTextFile and has ParseTileset fill the same object. The image in the own folder is looked up
 * after that, because an external tileset's image name is known only once its file is parsed.
 */
#include "assets/MapFile.h"

#include <filesystem>

#include "assets/AssetPath.h"
#include "assets/TileMapReader.h"
#include "core/RegularFile.h"

namespace fs = std::filesystem;

namespace {

// A tileset file is a few kilobytes; this is the same bound as for a map.
const std::size_t kMaxTilesetFileBytes = std::size_t(64) << 20;

// `image` as the tileset file names it, seen from the maps directory.
std::string FromMapsDirectory(const std::string& tilesetFile, const std::string& image) {
    const fs::path imagePath(image);
    if (imagePath.has_root_path()) {
        return image;
    }
    // An image "../img/a.png" named by "sets/a.tsx" becomes "img/a.png".
    return (fs::path(tilesetFile).parent_path() / imagePath).lexically_normal().generic_string();
}

// The file `named` from the own folder, when it is there and inside its root.
std::optional<std::string> InOwnFolder(const std::optional<OwnFolder>& own, const std::string& named) {
    std::string file;
    std::error_code error;
    // `own` is tested first because the later checks dereference it. The error_code form of
    // is_regular_file returns false where the other would throw.
    if (!own || !ResolveAssetPath(own->root, own->folder, named, file) || !fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

bool ReadTilesetFile(Tileset& tileset, const std::string& assetsPath, const std::string& mapsPath,
                     const std::optional<OwnFolder>& own, std::string& error) {
    std::string file;
    if (const auto beside = InOwnFolder(own, tileset.source)) {
        file = *beside;
    } else if (!ResolveAssetPath(assetsPath, mapsPath, tileset.source, file)) {
        error = "The map names a tileset file outside the assets directory: " + tileset.source;
        return false;
    }
    std::vector<char> text;
    std::string why;
    const TextFile read = ReadTextFile(file, kMaxTilesetFileBytes, text, why);
    if (read == TextFile::TooLarge) {
        error = "Couldn't read tileset " + mapsPath + tileset.source + ": the file is larger than " +
                std::to_string(kMaxTilesetFileBytes) + " bytes";
        return false;
    }
    if (read != TextFile::Read) {
        error = "Couldn't load tileset at: " + mapsPath + tileset.source + why;
        return false;
    }
    // The parser rewrites `text` in place and relies on its closing NUL. It leaves firstGid and
    // source alone, as those come from the map.
    if (!ParseTileset(text.data(), tileset, why)) {
        error = "Couldn't read tileset " + mapsPath + tileset.source + ": " + why;
        return false;
    }
    // Must follow the parse, which sets imageSource relative to the tileset file, and precede the
    // own-folder lookup, which uses the result.
    tileset.imageSource = FromMapsDirectory(tileset.source, tileset.imageSource);
    return true;
}

}  // namespace

TextFile ReadTextFile(const std::string& path, std::size_t limit, std::vector<char>& text, std::string& why) {
    RegularFile file;
    if (!file.Open(path)) {
        why = file.Why();
        return TextFile::Unopened;
    }
    // Checked before ReadAll, so an oversized file is never loaded. The NUL added below is not
    // counted in `limit`.
    if (static_cast<unsigned long long>(file.getSize()) > limit) {
        return TextFile::TooLarge;
    }
    if (!file.ReadAll(text)) {
        return TextFile::Unopened;
    }
    text.push_back('\0');
    return TextFile::Read;
}

bool ReadTilesetFiles(TileMap& map, const std::string& assetsPath, const std::string& mapsPath, std::string& error,
                      const std::optional<OwnFolder>& own) {
    for (Tileset& tileset : map.tilesets) {
        // An embedded tileset has no `source` and skips the file, but its image is still looked up
        // below.
        if (!tileset.source.empty() && !ReadTilesetFile(tileset, assetsPath, mapsPath, own, error)) {
            return false;
        }
        if (const auto beside = InOwnFolder(own, tileset.imageSource)) {
            tileset.imageFile = *beside;
        }
    }
    return true;
}
