/*
 * Runs ResolveAssetPath over a table of names and checks both its verdict and the tidied path it
 * hands back. Each row gives the assets directory, the folder the name is taken from, the name
 * itself and the path expected. The expectations are plain text, and the test puts no files on
 * disk for them.
 */
#include "assets/AssetPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kAssets = "../assets/";
const char* const kMaps = "../assets/Maps/";
const char* const kRefused = "";

struct PathCase {
    const char* behaviour;
    std::string assetsRoot;
    // The folder that `named` is relative to: the assets root itself or a folder below it.
    std::string root;
    std::string named;
    // Empty when the path must be refused.
    std::string resolved;
};

TEST(AssetPath, ResolvesOnlyPathsThatStayInsideTheAssetsDirectory) {
    // Only the place where a path ends up counts. From "../assets/Maps/",
    // "x/../../../assets/Tiles/t.png" leaves the assets and comes back, so it is accepted, while
    // "x/../../../outside.png" ends at "../outside.png" and is refused. "../assets-old" begins
    // with the same letters as "../assets", so comparing bare prefixes would wrongly let it in.
    const std::vector<PathCase> cases = {
        {"a file beside the map", kAssets, kMaps, "ground.png", "../assets/Maps/ground.png"},
        {"a file in a sibling folder of the maps", kAssets, kMaps, "../Tiles/ground.png", "../assets/Tiles/ground.png"},
        {"a file below the assets root", kAssets, kAssets, "Players/hero.png", "../assets/Players/hero.png"},
        {"dots and doubled slashes are tidied", kAssets, kAssets, "Players/./old/..//hero.png",
         "../assets/Players/hero.png"},
        {"a path that wanders out and back in", kAssets, kMaps, "x/../../../assets/Tiles/t.png",
         "../assets/Tiles/t.png"},
        {"an absolute assets root", "/srv/game/assets/", "/srv/game/assets/Maps/", "t.png",
         "/srv/game/assets/Maps/t.png"},

        {"an absolute path", kAssets, kMaps, "/etc/passwd", kRefused},
        {"an absolute path into the assets", kAssets, kAssets, "/srv/game/assets/hero.png", kRefused},
        {"climbing out of the maps folder and the assets", kAssets, kMaps, "../../config/settings.txt", kRefused},
        {"climbing out of the assets root", kAssets, kAssets, "../logs/Release.log", kRefused},
        {"climbing out after going down", kAssets, kMaps, "x/../../../outside.png", kRefused},
        {"a sibling whose name starts like the assets", kAssets, kAssets, "../assets-old/hero.png", kRefused},
        {"climbing out of an absolute root", "/srv/game/assets/", "/srv/game/assets/", "../bin/tandrel", kRefused},
        {"the assets directory itself", kAssets, kMaps, "..", kRefused},
        {"the root itself", kAssets, kAssets, ".", kRefused},
        {"an empty name", kAssets, kMaps, "", kRefused},
    };
    for (const PathCase& path : cases) {
        SCOPED_TRACE(path.behaviour);
        std::string resolved;
        const bool accepted = ResolveAssetPath(path.assetsRoot, path.root, path.named, resolved);
        EXPECT_EQ(accepted, !path.resolved.empty());
        if (accepted) {
            // The output is compared only after acceptance; its content after a refusal is left
            // open here.
            EXPECT_EQ(resolved, path.resolved);
        }
    }
}

}  // namespace
