// Paints the sprites: the four player avatars and the bullet.
//
// Usage: generate_sprites [assets directory, default "assets"]

#include "toolkit/ArenaLayout.h"
#include "toolkit/Paint.h"
#include "toolkit/Sprites.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
const char* const kBulletFile = "Projectile/projectile.png";
}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    for (const PlayerLook& player : kPlayers) {
        if (!SaveImage(PaintAvatar(player), assets / player.file)) {
            return 1;
        }
    }
    return SaveImage(PaintBullet(), assets / kBulletFile) ? 0 : 1;
}
