// Writes every arena described in tools/arenas/: its tileset and its map, both
// from the one description, so that every blocker lies exactly over the wall
// it stands for and every spawner sits on its glowing vent.
//
// Usage: generate_arena [assets directory, default "assets"]

#include "toolkit/ArenaFile.h"
#include "toolkit/ArenaLayout.h"
#include "toolkit/ArenaTiles.h"
#include "toolkit/Paint.h"
#include "toolkit/StoredPng.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kTilesFolder = "Tiles/";
const char* const kMapsFolder = "Maps/";

// ---------------------------------------------------------------------------
// Blockers: solid cells merged into as few rectangles as a greedy sweep finds,
// covering every solid cell once and no floor.

struct CellRect {
    int column;
    int row;
    int width;
    int height;
};

std::vector<CellRect> MergeSolidCells(const Grid& grid) {
    std::array<std::array<bool, kColumns>, kRows> taken{};
    const auto free = [&](int c, int r) {
        return grid.Solid(c, r) && !taken[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    std::vector<CellRect> rects;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!free(c, r)) {
                continue;
            }
            int width = 1;
            while (c + width < kColumns && free(c + width, r)) {
                ++width;
            }
            int height = 1;
            const auto rowFree = [&](int row) {
                for (int i = c; i < c + width; ++i) {
                    if (!free(i, row)) return false;
                }
                return true;
            };
            while (r + height < kRows && rowFree(r + height)) {
                ++height;
            }
            for (int rr = r; rr < r + height; ++rr) {
                for (int cc = c; cc < c + width; ++cc) {
                    taken[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] = true;
                }
            }
            rects.push_back({c, r, width, height});
        }
    }
    return rects;
}

// ---------------------------------------------------------------------------
// Map file, written exactly as Tiled 1.8 saves it, so that opening and saving
// it in the editor changes nothing.

std::string Number(float value) {
    std::ostringstream text;
    text.precision(4);
    text << std::fixed << value;
    std::string s = text.str();
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

void WriteCsv(std::ostream& out, const std::vector<int>& tiles) {
    out << "  <data encoding=\"csv\">\n";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const bool lastCell = r == kRows - 1 && c == kColumns - 1;
            out << tiles[static_cast<std::size_t>(r * kColumns + c)] << (lastCell ? "" : ",");
        }
        out << "\n";
    }
    out << "</data>\n";
}

// Characters that would end an attribute or start markup.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

void WriteLayer(std::ostream& out, int id, const char* name, const std::vector<int>& tiles) {
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << kColumns << "\" height=\"" << kRows
        << "\">\n";
    WriteCsv(out, tiles);
    out << " </layer>\n";
}

struct Property {
    const char* name;
    const char* type;  // as Tiled writes it; empty for a string
    std::string value;
};

struct MapObjectText {
    const char* name;
    const char* type;
    int x;
    int y;
    int width;
    int height;
    bool ellipse;
    std::vector<Property> properties;
};

void WriteObject(std::ostream& out, int id, const MapObjectText& object) {
    out << "  <object id=\"" << id << "\" name=\"" << object.name << "\" type=\"" << object.type << "\" x=\""
        << object.x << "\" y=\"" << object.y << "\" width=\"" << object.width << "\" height=\"" << object.height
        << "\"";
    if (object.properties.empty() && !object.ellipse) {
        out << "/>\n";
        return;
    }
    out << ">\n";
    if (!object.properties.empty()) {
        out << "   <properties>\n";
        for (const Property& property : object.properties) {
            out << "    <property name=\"" << property.name << "\"";
            if (*property.type) {
                out << " type=\"" << property.type << "\"";
            }
            out << " value=\"" << property.value << "\"/>\n";
        }
        out << "   </properties>\n";
    }
    if (object.ellipse) {
        out << "   <ellipse/>\n";
    }
    out << "  </object>\n";
}

struct ObjectGroupText {
    const char* name;
    const char* colour;
    std::vector<MapObjectText> objects;
};

// "Texture" stays a plain string: Tiled keeps file properties relative to the
// map, but the game reads this one relative to the assets directory.
std::vector<MapObjectText> PlayerObjects(const Arena& arena) {
    std::vector<MapObjectText> objects;
    for (const PlayerLook& player : kPlayers) {
        const Vec2 centre = StartCentre(arena.starts[static_cast<std::size_t>(player.id)]);
        const int half = kPlayerSize / 2;
        objects.push_back({"Player", "Player", static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half,
                           kPlayerSize, kPlayerSize, true,
                           {{"PlayerID", "int", std::to_string(player.id)}, {"Texture", "", player.file}}});
    }
    return objects;
}

std::vector<MapObjectText> BlockerObjects(const Grid& grid) {
    std::vector<MapObjectText> objects;
    for (const CellRect& rect : MergeSolidCells(grid)) {
        objects.push_back({"Blocker", "Blocker", rect.column * kTile, rect.row * kTile, rect.width * kTile,
                           rect.height * kTile, false, {}});
    }
    return objects;
}

// A bullet leaves with its top-left corner on the spawner, so the spawner sits
// half a bullet up and left of the vent's centre.
std::vector<MapObjectText> SpawnerObjects(const std::vector<SpawnerSpot>& spawners) {
    std::vector<MapObjectText> objects;
    for (const SpawnerSpot& spot : spawners) {
        const Vec2 centre = CellCentre(spot.column, spot.row);
        const int half = kBulletSize / 2;
        objects.push_back({"Spawner", "Spawner", static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half,
                           kBulletSize, kBulletSize, true,
                           {{"FacingX", "float", Number(spot.facing.x)},
                            {"FacingY", "float", Number(spot.facing.y)},
                            {"Fullangle", "float", Number(spot.fullAngle)}}});
    }
    return objects;
}

// False if the file could not be written whole.
bool WriteMap(const fs::path& file, const Arena& arena, const TileLayers& layers, const TileSheet& tileset,
              const std::vector<ObjectGroupText>& groups) {
    const int tileLayerCount = 2;
    const int nextLayerId = tileLayerCount + static_cast<int>(groups.size()) + 1;
    int objectCount = 0;
    for (const ObjectGroupText& group : groups) {
        objectCount += static_cast<int>(group.objects.size());
    }
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << kColumns << "\" height=\"" << kRows << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile
        << "\" infinite=\"0\" nextlayerid=\"" << nextLayerId << "\" nextobjectid=\"" << objectCount + 1 << "\">\n"
        << " <properties>\n"
        << "  <property name=\"name\" value=\"" << Escaped(arena.name) << "\"/>\n"
        << " </properties>\n"
        << " <tileset firstgid=\"" << kFirstGid << "\" name=\"" << Escaped(arena.tilesetName) << "\" tilewidth=\"" << kTile
        << "\" tileheight=\"" << kTile << "\" tilecount=\"" << tileset.TileCount() << "\" columns=\""
        << kSheetColumns << "\">\n"
        << "  <image source=\"../" << kTilesFolder << Escaped(arena.tilesetName) << ".png\" width=\"" << tileset.PixelWidth() << "\" height=\""
        << tileset.PixelHeight() << "\"/>\n"
        << " </tileset>\n";
    WriteLayer(out, 1, "Background", layers.background);
    WriteLayer(out, 2, "Foreground", layers.foreground);
    int layerId = tileLayerCount + 1;
    int objectId = 1;
    for (const ObjectGroupText& group : groups) {
        out << " <objectgroup color=\"" << group.colour << "\" id=\"" << layerId++ << "\" name=\"" << group.name
            << "\">\n";
        for (const MapObjectText& object : group.objects) {
            WriteObject(out, objectId++, object);
        }
        out << " </objectgroup>\n";
    }
    out << "</map>\n";
    out.close();
    return static_cast<bool>(out);
}

// The arena's tileset and map; false after saying why not.
bool WriteArena(const fs::path& assets, const Arena& arena) {
    TileSheet tileset;
    const TileLayers layers = AssignTiles(arena, tileset);
    // The level's build waits for its tileset to decode: stored uncompressed, it decodes several times faster.
    if (!SaveStoredPng(tileset.Paint(arena), assets / kTilesFolder / (arena.tilesetName + ".png"))) {
        return false;
    }
    const fs::path mapFile = assets / kMapsFolder / arena.mapFile;
    std::error_code ignored;  // a directory that cannot be made shows as a failed write
    fs::create_directories(mapFile.parent_path(), ignored);
    if (!WriteMap(mapFile, arena, layers, tileset,
                  {{"Players", "#ffffff", PlayerObjects(arena)},
                   {"Blockers", "#ff5050", BlockerObjects(arena.grid)},
                   {"Spawners", "#ffaa00", SpawnerObjects(arena.spawners)}})) {
        std::cerr << "cannot write " << mapFile.string() << "\n";
        return false;
    }
    std::cout << "wrote " << mapFile.string() << " (" << tileset.TileCount() << " tiles)\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    for (const fs::path& file : ArenaFiles()) {
        Arena arena;
        std::string error;
        if (!ReadArena(file, arena, error)) {
            std::cerr << file.string() << ", " << error << "\n";
            return 1;
        }
        if (!WriteArena(assets, arena)) {
            return 1;
        }
    }
    return 0;
}
