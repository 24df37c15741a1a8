/*
 * Parses a text arena description into an Arena and stops at the first error. ReadArena hands the
 * open stream to a Reader, which takes "key: value" lines until it meets the layout key, then
 * reads the grid rows, joins each turret letter found there with the aim given for it earlier, and
 * last checks that the required keys were present. Settings must therefore come before the layout,
 * and nothing after its last row is read. A failure travels up as false, with the reason in the
 * caller's error string.
 */
#include "ArenaFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const kFirstArenaFile = "topdowntest01.arena";
const char* const kLayoutKey = "layout";
const char* const kTurretKey = "turret ";

// Strips a carriage return too, so files with Windows line endings read the same; text of blanks
// alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The colour is stored only once all three numbers are read and lie within 0 to 255.
bool ReadColour(std::istream& in, Rgb& colour) {
    int r = 0;
    int g = 0;
    int b = 0;
    if (!(in >> r >> g >> b) || std::min({r, g, b}) < 0 || std::max({r, g, b}) > 255) {
        return false;
    }
    colour = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
    return true;
}

// Colours separated by commas; true when exactly `colours.size()` are given.
bool ReadColours(const std::string& text, std::vector<Rgb*> colours) {
    std::istringstream in(text);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (!ReadColour(in, *colours[i])) {
            return false;
        }
        // Extraction skips blanks, so "1 2 3 , 4 5 6" reads as two colours; no comma is looked for
        // after the last.
        char comma = 0;
        if (i + 1 < colours.size() && !(in >> comma && comma == ',')) {
            return false;
        }
    }
    // Anything but blanks left over, such as a fourth number or one colour too many, fails the
    // value.
    return (in >> std::ws).eof();
}

bool ReadPalette(const std::string& text, BlockPalette& palette) {
    return ReadColours(text, {&palette.top, &palette.lit, &palette.shaded, &palette.outline});
}

// Turrets marked "centre" aim at the middle of the arena.
Vec2 TowardsCentre(int column, int row) {
    const Vec2 from = CellCentre(column, row);
    const float dx = kArenaCentreX - from.x;
    const float dy = kArenaCentreY - from.y;
    // Never zero: the centre's x is 960, a column edge, while cell centres lie at 20, 60, 100 and
    // so on, so dx is at least 20 either way.
    const float length = std::sqrt(dx * dx + dy * dy);
    return {dx / length, dy / length};
}

// Needs a non-zero vector, which ReadTurret ensures; (3, 4) becomes (0.6, 0.8).
Vec2 Unit(Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return {v.x / length, v.y / length};
}

// An aim waits here until the layout gives the turret's cell, without which the direction to the
// centre cannot be worked out.
struct TurretAim {
    bool towardsCentre = false;
    Vec2 facing;
    float fullAngle = 0.f;
};

bool ReadTurret(const std::string& text, TurretAim& aim) {
    std::istringstream in(text);
    std::string first;
    in >> first;
    if (first == "centre") {
        aim.towardsCentre = true;
    } else {
        // The first word has already left the stream, so x is parsed from it and y from what
        // follows: "0 1 90" faces down the rows with a full angle of 90. A direction of 0 0 is
        // refused because Unit would divide by its length.
        std::istringstream x(first);
        if (!(x >> aim.facing.x) || !(in >> aim.facing.y) || (aim.facing.x == 0.f && aim.facing.y == 0.f)) {
            return false;
        }
    }
    return in >> aim.fullAngle && aim.fullAngle > 0.f && aim.fullAngle <= 360.f && (in >> std::ws).eof();
}

// Holds the state of a single parse, so each file needs a new one. It writes straight into the
// caller's arena and error, which must outlive it.
class Reader {
public:
    Reader(Arena& arena, std::string& error) : arena(arena), error(error) {}

    bool Read(std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber;
            const std::string text = Trimmed(line);
            if (text.empty() || text[0] == '#') {
                continue;
            }
            const auto colon = text.find(':');
            if (colon == std::string::npos) {
                return Fail("expected \"key: value\"");
            }
            const std::string key = Trimmed(text.substr(0, colon));
            if (key == kLayoutKey) {
                // The layout ends this loop because its rows follow other rules: there a leading
                // '#' is a wall, not a comment.
                return ReadLayout(in) && Finish();
            }
            if (!Setting(key, Trimmed(text.substr(colon + 1)))) {
                return false;
            }
        }
        return Fail("no \"layout:\" line");
    }

private:
    // Returns false in every case, so a caller can report and give up in one statement.
    bool Fail(const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    }

    bool Setting(const std::string& key, const std::string& value) {
        ArenaLook& look = arena.look;
        bool sound = true;
        if (key == "name") {
            arena.name = value;
        } else if (key == "map") {
            arena.mapFile = value;
        } else if (key == "tileset") {
            arena.tilesetName = value;
        } else if (key == "ring") {
            std::istringstream in(value);
            sound = in >> look.ringRadius && look.ringRadius >= 0.f && (in >> std::ws).eof();
        } else if (key == "wall") {
            sound = ReadPalette(value, look.wall);
        } else if (key == "pillar") {
            sound = ReadPalette(value, look.pillar);
        } else if (key == "vent") {
            sound = ReadColours(value, {&look.ventGlow, &look.ventCore});
        } else if (const auto colour = Colour(key)) {
            sound = ReadColours(value, {colour});
        } else if (key.rfind(kTurretKey, 0) == 0 && key.size() == std::string(kTurretKey).size() + 1) {
            // The last character of a key such as "turret A" is the letter its aim is filed under.
            sound = ReadTurret(value, turrets[key.back()]);
        } else {
            return Fail("unknown key \"" + key + "\"");
        }
        // Name, map and tileset accept any text, so being empty is all that can fail them.
        if (value.empty() || !sound) {
            return Fail("\"" + key + "\" has an unreadable value \"" + value + "\"");
        }
        given.push_back(key);
        return true;
    }

    // The pointer leads into the arena's own look, so the caller fills the colour in place; null
    // sends Setting on to the turret keys.
    Rgb* Colour(const std::string& key) {
        ArenaLook& look = arena.look;
        const std::map<std::string, Rgb*> colours = {{"floor", &look.floor},   {"worn", &look.worn},
                                                     {"centre", &look.centreTint}, {"rivet", &look.rivet},
                                                     {"marking", &look.marking}, {"hazard", &look.hazard}};
        const auto found = colours.find(key);
        return found == colours.end() ? nullptr : found->second;
    }

    // Blank lines are not skipped here: one counts as a row of 0 cells and fails. Cells for '.'
    // and player starts are not written, since the grid begins as all floor.
    bool ReadLayout(std::istream& in) {
        std::array<bool, kPlayerCount> started{};
        std::map<char, std::pair<int, int>> marked;
        for (int row = 0; row < kRows; ++row) {
            std::string line;
            if (!std::getline(in, line)) {
                return Fail("the layout has " + std::to_string(row) + " rows, not " + std::to_string(kRows));
            }
            ++lineNumber;
            line = Trimmed(line);
            if (static_cast<int>(line.size()) != kColumns) {
                return Fail("a layout row of " + std::to_string(line.size()) + " cells, not " +
                            std::to_string(kColumns));
            }
            for (int column = 0; column < kColumns; ++column) {
                const char c = line[static_cast<std::size_t>(column)];
                // A turret letter is a wall as well, so the turret stands inside a solid cell.
                if (c == '#' || (c >= 'A' && c <= 'Z')) {
                    arena.grid.Set(column, row, Cell::Wall);
                } else if (c == 'o') {
                    arena.grid.Set(column, row, Cell::Pillar);
                } else if (c >= '1' && c < '1' + kPlayerCount) {
                    const auto id = static_cast<std::size_t>(c - '1');
                    if (started[id]) {
                        return Fail(std::string("player ") + c + " starts twice");
                    }
                    started[id] = true;
                    arena.starts[id] = {column, row};
                } else if (c != '.') {
                    return Fail(std::string("unknown cell \"") + c + "\"");
                }
                // emplace refuses a letter already in the map, which is how a second mark shows.
                if (c >= 'A' && c <= 'Z' && !marked.emplace(c, std::make_pair(column, row)).second) {
                    return Fail(std::string("turret ") + c + " is marked twice");
                }
            }
        }
        if (std::find(started.begin(), started.end(), false) != started.end()) {
            return Fail("the layout needs a start for each of the " + std::to_string(kPlayerCount) + " players");
        }
        return PlaceTurrets(marked);
    }

    // The map is sorted by letter, so spawners are stored in alphabetical order, wherever they
    // stand in the grid.
    bool PlaceTurrets(const std::map<char, std::pair<int, int>>& marked) {
        for (const auto& [letter, cell] : marked) {
            const auto aim = turrets.find(letter);
            if (aim == turrets.end()) {
                return Fail(std::string("turret ") + letter + " has no \"turret " + letter + ":\" line");
            }
            const auto [column, row] = cell;
            const Vec2 facing = aim->second.towardsCentre ? TowardsCentre(column, row) : Unit(aim->second.facing);
            arena.spawners.push_back({column, row, facing, aim->second.fullAngle});
        }
        // Each marked letter has found its aim by now, so differing sizes can only mean spare
        // aims: A and B marked with A, B and C described gives 2 against 3.
        if (marked.size() != turrets.size()) {
            return Fail("a \"turret\" line names a letter the layout does not hold");
        }
        return true;
    }

    // Turret lines are not listed because PlaceTurrets has matched them already; the ring must be
    // given even when it is 0.
    bool Finish() {
        for (const char* key : {"name", "map", "tileset", "ring", "wall", "pillar", "floor", "worn", "centre", "rivet",
                                "marking", "hazard", "vent"}) {
            if (std::find(given.begin(), given.end(), key) == given.end()) {
                return Fail(std::string("no \"") + key + ":\" line before the layout");
            }
        }
        return true;
    }

    Arena& arena;
    std::string& error;
    // Counts setting, comment and layout lines alike, so messages match the file's numbering from
    // 1.
    int lineNumber = 0;
    std::map<char, TurretAim> turrets;
    std::vector<std::string> given;
};

}  // namespace

bool ReadArena(const fs::path& file, Arena& arena, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // Clears what an earlier read left, as spawners are appended; after a failure the arena stays
    // partly filled.
    arena = {};
    return Reader(arena, error).Read(in);
}

std::vector<fs::path> ArenaFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TANDREL_ARENA_LAYOUTS)) {
        if (entry.path().extension() == ".arena") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no set order.
    std::sort(files.begin(), files.end());
    return files;
}

const Arena& FirstArena() {
    // Read once, on the first call; later calls return the same object.
    static const Arena first = [] {
        Arena arena;
        std::string error;
        const fs::path file = fs::path(TANDREL_ARENA_LAYOUTS) / kFirstArenaFile;
        if (!ReadArena(file, arena, error)) {
            std::cerr << file.string() << ", " << error << "\n";
            std::exit(1);
        }
        return arena;
    }();
    return first;
}
