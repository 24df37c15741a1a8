#include "assets/TileMapReader.h"

#include <rapidxml.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "assets/TileData.h"

namespace {

using Node = rapidxml::xml_node<char>;

const char kByteOrderMark[] = "\xEF\xBB\xBF";
const char* const kTileDelimiters = " \t,\n\r";
// A map is a handful of levels deep (map, group, object, properties, property);
// the XML parser recurses once per level, so a document nested thousands deep
// would run it out of stack.
const int kMaxNesting = 64;
// What a 1920 x 1080 arena can use with generous room: sixteen layers of
// 8-pixel tiles. Every cell becomes a sprite, so this bounds the level's memory.
const long long kMaxMapCells = 1 << 19;
const long long kMaxMapObjects = 1 << 16;
// Each tileset loads an image of its own, even when several name the same file.
const std::size_t kMaxTilesets = 256;
const unsigned int kFlipShift = 29;
const std::uint32_t kTileIdMask = (1u << kFlipShift) - 1u;
const std::size_t kBytesPerCell = 4;

// A map the game cannot read; the message is written to the log as it stands.
class MapFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The last character of the first `terminator` at or after `from`; null when there is none.
const char* EndOf(const char* from, const char* terminator) {
    const char* at = std::strstr(from, terminator);
    return at ? at + std::strlen(terminator) - 1 : nullptr;
}

// The '>' closing the start tag at `from`, skipping quoted attribute values; null when there is none.
const char* EndOfTag(const char* from) {
    char quote = '\0';
    for (const char* c = from; *c; ++c) {
        if (quote) {
            quote = *c == quote ? '\0' : quote;
        } else if (*c == '"' || *c == '\'') {
            quote = *c;
        } else if (*c == '>') {
            return c;
        }
    }
    return nullptr;
}

// The parser skips a DOCTYPE's internal subset ("[...]") whole, tags and all,
// where the nesting scan would count the closing tags inside it. Tiled never
// writes one, so it is refused rather than followed.
void CheckDoctype(const char* doctype) {
    const char* end = std::strchr(doctype, '>');
    const char* subset = std::strchr(doctype, '[');
    if (subset && (!end || subset < end)) {
        throw MapFormatError("the file has a DOCTYPE with an internal subset, which no map needs");
    }
}

// Counts element nesting without recursing, before the parser does, skipping
// what the parser skips. A text the scan cannot follow is left to the parser,
// which refuses it.
void CheckNesting(const char* text) {
    int depth = 0;
    for (const char* c = text; *c; ++c) {
        if (*c != '<') {
            continue;
        }
        if (StartsWith(c, "<!--")) {
            c = EndOf(c, "-->");
        } else if (StartsWith(c, "<![CDATA[")) {
            c = EndOf(c, "]]>");
        } else if (StartsWith(c, "<?")) {
            c = EndOf(c, "?>");
        } else if (StartsWith(c, "<!") || StartsWith(c, "</")) {
            if (StartsWith(c, "<!DOCTYPE")) {
                CheckDoctype(c);
            }
            // The parser never climbs above the document, so neither does the count.
            if (c[1] == '/' && depth > 0) {
                --depth;
            }
            c = EndOf(c, ">");
        } else {
            c = EndOfTag(c);
            if (c && c[-1] != '/' && ++depth > kMaxNesting) {
                throw MapFormatError("elements are nested more than " + std::to_string(kMaxNesting) +
                                     " deep, far deeper than any map");
            }
        }
        if (!c) {
            return;
        }
    }
}

// atoi's reading (leading blanks, a sign, digits, the rest ignored, no digits
// is 0), but a number beyond 32 bits is refused instead of wrapping.
int ReadInt(const char* text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) {
        return 0;
    }
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        throw MapFormatError(what + " holds " + text + ", which does not fit a 32-bit number");
    }
    return static_cast<int>(value);
}

// A gid as Tiled writes it: an unsigned 32-bit number, flip bits on top.
std::uint32_t ReadTileNumber(const char* text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) {
        return 0;
    }
    if (errno == ERANGE || value < 0 || value > static_cast<long long>(UINT32_MAX)) {
        throw MapFormatError(what + " holds " + text + ", which is not a tile number (0 to 4294967295)");
    }
    return static_cast<std::uint32_t>(value);
}

const Node& RequireChild(const Node& parent, const char* name) {
    const Node* child = parent.first_node(name);
    if (!child) {
        throw MapFormatError(std::string("element <") + parent.name() + "> has no <" + name + "> element");
    }
    return *child;
}

const char* RequireAttribute(const Node& node, const char* name) {
    const auto* attribute = node.first_attribute(name);
    if (!attribute) {
        throw MapFormatError(std::string("element <") + node.name() + "> has no attribute \"" + name + "\"");
    }
    return attribute->value();
}

const char* OptionalAttribute(const Node& node, const char* name) {
    const auto* attribute = node.first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

std::string Describe(const Node& node, const char* attribute) {
    return std::string("attribute \"") + attribute + "\" of <" + node.name() + ">";
}

int RequireInt(const Node& node, const char* name) {
    return ReadInt(RequireAttribute(node, name), Describe(node, name));
}

int OptionalInt(const Node& node, const char* name) {
    const char* value = OptionalAttribute(node, name);
    return value ? ReadInt(value, Describe(node, name)) : 0;
}

std::string OptionalString(const Node& node, const char* name) {
    const char* value = OptionalAttribute(node, name);
    return value ? value : "";
}

// Everything of a tileset but its firstgid, from a <tileset> in a map or at the top of a .tsx file.
void ReadTilesetBody(const Node& node, Tileset& tileset) {
    tileset.name = RequireAttribute(node, "name");
    tileset.tileWidth = RequireInt(node, "tilewidth");
    tileset.tileHeight = RequireInt(node, "tileheight");
    tileset.margin = OptionalInt(node, "margin");
    tileset.spacing = OptionalInt(node, "spacing");
    if (tileset.margin < 0 || tileset.spacing < 0) {
        throw MapFormatError("tileset \"" + tileset.name + "\" has a negative margin or spacing");
    }
    const Node& image = RequireChild(node, "image");
    tileset.imageSource = RequireAttribute(image, "source");
    tileset.transparentColour = OptionalString(image, "trans");
}

Tileset ReadTileset(const Node& node) {
    Tileset tileset;
    tileset.firstGid = RequireInt(node, "firstgid");
    if (const char* source = OptionalAttribute(node, "source")) {
        tileset.source = source;
        return tileset;
    }
    ReadTilesetBody(node, tileset);
    return tileset;
}

void StoreTile(TileLayer& layer, std::size_t cell, std::uint32_t number) {
    layer.tiles[cell] = static_cast<int>(number & kTileIdMask);
    const auto flips = static_cast<std::uint8_t>(number >> kFlipShift);
    if (flips != 0 && layer.flips.empty()) {
        layer.flips.assign(layer.tiles.size(), 0);
    }
    if (!layer.flips.empty()) {
        layer.flips[cell] = flips;
    }
}

std::string DataOf(const TileLayer& layer) { return "tile data of layer \"" + layer.name + "\""; }

// Tiled's CSV encoding; values beyond the grid are ignored and missing ones stay empty.
void ReadCsvTiles(const Node& data, TileLayer& layer) {
    std::string text = data.value();
    const std::string what = DataOf(layer);
    std::size_t cell = 0;
    char* context = nullptr;
    for (char* token = strtok_r(text.data(), kTileDelimiters, &context); token && cell < layer.tiles.size();
         token = strtok_r(nullptr, kTileDelimiters, &context)) {
        StoreTile(layer, cell++, ReadTileNumber(token, what));
    }
}

// Tiled's oldest encoding, one <tile gid="..."/> per cell; treated like CSV.
void ReadXmlTiles(const Node& data, TileLayer& layer) {
    const std::string what = DataOf(layer);
    std::size_t cell = 0;
    for (const Node* tile = data.first_node("tile"); tile && cell < layer.tiles.size();
         tile = tile->next_sibling("tile")) {
        const char* gid = OptionalAttribute(*tile, "gid");
        StoreTile(layer, cell++, gid ? ReadTileNumber(gid, what) : 0);
    }
}

// Base64 of little-endian 32-bit gids, compressed or not: exactly one per cell.
void ReadBinaryTiles(const Node& data, TileLayer& layer) {
    std::vector<unsigned char> bytes;
    if (!DecodeBase64(data.value(), bytes)) {
        throw MapFormatError(DataOf(layer) + " is not valid base64");
    }
    const std::size_t expected = layer.tiles.size() * kBytesPerCell;
    const std::string compression = OptionalString(data, "compression");
    if (!compression.empty()) {
        std::vector<unsigned char> packed;
        packed.swap(bytes);
        std::string why;
        if (!Decompress(compression, packed, expected, bytes, why)) {
            throw MapFormatError(DataOf(layer) + " " + why);
        }
    }
    if (bytes.size() != expected) {
        throw MapFormatError(DataOf(layer) + " holds " + std::to_string(bytes.size()) + " bytes, not the " +
                             std::to_string(expected) + " of its " + std::to_string(layer.width) + " x " +
                             std::to_string(layer.height) + " cells");
    }
    for (std::size_t cell = 0; cell < layer.tiles.size(); ++cell) {
        const unsigned char* at = bytes.data() + cell * kBytesPerCell;
        StoreTile(layer, cell,
                  static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                      static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
    }
}

void ReadTiles(const Node& data, TileLayer& layer) {
    const char* encoding = OptionalAttribute(data, "encoding");
    if (!encoding && data.first_node("tile")) {
        ReadXmlTiles(data, layer);
    } else if (!encoding || std::strcmp(encoding, "csv") == 0) {
        ReadCsvTiles(data, layer);
    } else if (std::strcmp(encoding, "base64") == 0) {
        ReadBinaryTiles(data, layer);
    } else {
        throw MapFormatError("layer \"" + layer.name + "\" uses the tile encoding \"" + encoding +
                             "\", which the game does not know");
    }
}

float ReadOpacity(const Node& node) {
    const char* text = OptionalAttribute(node, "opacity");
    if (!text) {
        return 1.f;
    }
    const float opacity = std::strtof(text, nullptr);
    if (!(opacity >= 0.f && opacity <= 1.f)) {
        throw MapFormatError(Describe(node, "opacity") + " holds " + text + ", which is not a number from 0 to 1");
    }
    return opacity;
}

// `cells` counts the cells of the layers read so far; the whole map is bounded, not each layer.
TileLayer ReadLayer(const Node& node, long long& cells) {
    TileLayer layer;
    layer.name = RequireAttribute(node, "name");
    layer.width = RequireInt(node, "width");
    layer.height = RequireInt(node, "height");
    layer.opacity = ReadOpacity(node);
    if (layer.width < 0 || layer.height < 0) {
        throw MapFormatError("layer \"" + layer.name + "\" has a negative size");
    }
    cells += static_cast<long long>(layer.width) * layer.height;
    if (cells > kMaxMapCells) {
        throw MapFormatError("layer \"" + layer.name + "\" is too large: " + std::to_string(layer.width) + " x " +
                             std::to_string(layer.height) + " cells take the map past " +
                             std::to_string(kMaxMapCells) + " cells in all its layers");
    }
    const Node& data = RequireChild(node, "data");
    layer.tiles.assign(static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height), 0);
    ReadTiles(data, layer);
    return layer;
}

// The "properties" child of a map or an object, if it has one.
std::vector<MapProperty> ReadProperties(const Node& node) {
    std::vector<MapProperty> read;
    if (const Node* properties = node.first_node("properties")) {
        for (const Node* property = properties->first_node("property"); property;
             property = property->next_sibling("property")) {
            read.push_back({RequireAttribute(*property, "name"), RequireAttribute(*property, "value")});
        }
    }
    return read;
}

MapObject ReadObject(const Node& node) {
    MapObject object;
    object.name = OptionalString(node, "name");
    object.type = OptionalString(node, "type");
    object.gid = OptionalInt(node, "gid");
    object.x = RequireInt(node, "x");
    object.y = RequireInt(node, "y");
    object.width = OptionalInt(node, "width");
    object.height = OptionalInt(node, "height");
    object.properties = ReadProperties(node);
    return object;
}

// `objects` counts the objects of the groups read so far.
ObjectGroup ReadObjectGroup(const Node& node, long long& objects) {
    ObjectGroup group;
    group.name = RequireAttribute(node, "name");
    const char* visible = OptionalAttribute(node, "visible");
    group.visible = !visible || ReadInt(visible, Describe(node, "visible")) != 0;
    for (const Node* object = node.first_node("object"); object; object = object->next_sibling("object")) {
        if (++objects > kMaxMapObjects) {
            throw MapFormatError("the map holds more than " + std::to_string(kMaxMapObjects) + " objects");
        }
        group.objects.push_back(ReadObject(*object));
    }
    return group;
}

// Only what this game can draw: an orthogonal grid of a fixed size.
void CheckLayout(const Node& node) {
    const char* orientation = OptionalAttribute(node, "orientation");
    if (orientation && std::strcmp(orientation, "orthogonal") != 0) {
        throw MapFormatError(std::string("the map's orientation is \"") + orientation +
                             "\"; only orthogonal maps can be drawn");
    }
    if (OptionalInt(node, "infinite") != 0) {
        throw MapFormatError("the map is infinite; only maps of a fixed size can be read");
    }
}

std::unique_ptr<TileMap> ReadMap(const Node& node) {
    CheckLayout(node);
    auto map = std::make_unique<TileMap>();
    map->width = RequireInt(node, "width");
    map->height = RequireInt(node, "height");
    map->tileWidth = RequireInt(node, "tilewidth");
    map->tileHeight = RequireInt(node, "tileheight");
    map->properties = ReadProperties(node);
    for (const Node* child = node.first_node("tileset"); child; child = child->next_sibling("tileset")) {
        if (map->tilesets.size() == kMaxTilesets) {
            throw MapFormatError("the map holds more than " + std::to_string(kMaxTilesets) + " tilesets");
        }
        map->tilesets.push_back(ReadTileset(*child));
    }
    long long cells = 0;
    for (const Node* child = node.first_node("layer"); child; child = child->next_sibling("layer")) {
        map->layers.push_back(ReadLayer(*child, cells));
    }
    long long objects = 0;
    for (const Node* child = node.first_node("objectgroup"); child; child = child->next_sibling("objectgroup")) {
        map->objectGroups.push_back(ReadObjectGroup(*child, objects));
    }
    return map;
}

// Line and column (both from 1) of a byte offset into the original text.
std::string PositionOf(const std::string& original, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < original.size(); ++i) {
        if (original[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Parses `text` as XML and hands its element `root` to `read`; every failure
// becomes `error`, nothing is thrown.
template <typename Read>
bool ParseDocument(char* text, const char* root, std::string& error, Read read) {
    const std::size_t markLength = std::strlen(kByteOrderMark);
    const std::size_t skipped = std::strncmp(text, kByteOrderMark, markLength) == 0 ? markLength : 0;
    char* body = text + skipped;
    try {
        CheckNesting(body);
        // In-place parsing rewrites the text; positions in messages refer to the file as written.
        const std::string original(body);
        try {
            rapidxml::xml_document<char> document;
            // Mismatched closing tags are not well-formed XML either.
            document.parse<rapidxml::parse_validate_closing_tags>(body);
            const Node* node = document.first_node(root);
            if (!node) {
                throw MapFormatError(std::string("the file has no <") + root + "> element");
            }
            read(*node);
            return true;
        } catch (const rapidxml::parse_error& parseError) {
            const auto offset = static_cast<std::size_t>(parseError.where<char>() - body);
            error = std::string("not well-formed XML: ") + parseError.what() + " at " + PositionOf(original, offset);
        }
    } catch (const MapFormatError& formatError) {
        error = formatError.what();
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory to read it";
    }
    return false;
}

}  // namespace

std::unique_ptr<TileMap> ParseTileMap(char* text, std::string& error) {
    std::unique_ptr<TileMap> map;
    ParseDocument(text, "map", error, [&](const Node& node) { map = ReadMap(node); });
    return map;
}

bool ParseTileset(char* text, Tileset& tileset, std::string& error) {
    return ParseDocument(text, "tileset", error, [&](const Node& node) { ReadTilesetBody(node, tileset); });
}
