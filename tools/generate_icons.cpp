// Paints the desktop icon at the sizes the desktop's menus and the software
// centre ask for: 512, 256, 128 and 64 pixels square, each a halving of the
// one before, so the small ones stay smooth.
//
// Usage: generate_icons [assets directory, default "assets"]
// The files go to its Icons/ folder as tandrel-<size>.png; the install puts
// them into the desktop's icon theme.

#include "toolkit/Icon.h"
#include "toolkit/Paint.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
const int kSmallestSize = 64;
}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    sf::Image icon = PaintIcon();
    for (int size = kIconSize / 2; size >= kSmallestSize; size /= 2) {
        icon = HalfSize(icon);
        if (!SaveImage(icon, assets / "Icons" / ("tandrel-" + std::to_string(size) + ".png"))) {
            return 1;
        }
    }
    return 0;
}
