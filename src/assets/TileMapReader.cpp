#include "assets/TileMapReader.h"

#include <rapidxml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

using Node = rapidxml::xml_node<char>;

const char kByteOrderMark[] = "\xEF\xBB\xBF";
const char* const kTileDelimiters = " \t,\n\r";
// Far more than any arena needs; a bad size must not ask for gigabytes of cells.
const long long kMaxLayerCells = 1 << 24;

// A map the game cannot read; the message is written to the log as it stands.
class MapFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
        throw MapFormatError(what + " holds " + text +
                             ", which does not fit a 32-bit number (flipped tiles are not supported)");
    }
    return static_cast<int>(value);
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

Tileset ReadTileset(const Node& node) {
    Tileset tileset;
    tileset.firstGid = RequireInt(node, "firstgid");
    tileset.name = RequireAttribute(node, "name");
    tileset.tileWidth = RequireInt(node, "tilewidth");
    tileset.tileHeight = RequireInt(node, "tileheight");
    tileset.imageSource = RequireAttribute(RequireChild(node, "image"), "source");
    return tileset;
}

// Tiled's CSV encoding; values beyond the grid are ignored and missing ones stay empty.
void ReadTiles(const Node& data, TileLayer& layer) {
    const char* encoding = OptionalAttribute(data, "encoding");
    if (encoding && std::strcmp(encoding, "csv") != 0) {
        throw MapFormatError("layer \"" + layer.name + "\" uses the tile encoding \"" + encoding +
                             "\"; only csv is supported");
    }
    std::string text = data.value();
    const std::string what = "tile data of layer \"" + layer.name + "\"";
    std::size_t cell = 0;
    char* context = nullptr;
    for (char* token = strtok_r(text.data(), kTileDelimiters, &context); token && cell < layer.tiles.size();
         token = strtok_r(nullptr, kTileDelimiters, &context)) {
        layer.tiles[cell++] = ReadInt(token, what);
    }
}

TileLayer ReadLayer(const Node& node) {
    TileLayer layer;
    layer.name = RequireAttribute(node, "name");
    layer.width = RequireInt(node, "width");
    layer.height = RequireInt(node, "height");
    if (layer.width < 0 || layer.height < 0) {
        throw MapFormatError("layer \"" + layer.name + "\" has a negative size");
    }
    if (static_cast<long long>(layer.width) * layer.height > kMaxLayerCells) {
        throw MapFormatError("layer \"" + layer.name + "\" is too large: " + std::to_string(layer.width) + " x " +
                             std::to_string(layer.height) + " cells");
    }
    const Node& data = RequireChild(node, "data");
    layer.tiles.assign(static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height), 0);
    ReadTiles(data, layer);
    return layer;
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
    if (const Node* properties = node.first_node("properties")) {
        for (const Node* property = properties->first_node("property"); property;
             property = property->next_sibling("property")) {
            object.properties.push_back({RequireAttribute(*property, "name"), RequireAttribute(*property, "value")});
        }
    }
    return object;
}

ObjectGroup ReadObjectGroup(const Node& node) {
    ObjectGroup group;
    group.name = RequireAttribute(node, "name");
    const char* visible = OptionalAttribute(node, "visible");
    group.visible = !visible || ReadInt(visible, Describe(node, "visible")) != 0;
    for (const Node* object = node.first_node("object"); object; object = object->next_sibling("object")) {
        group.objects.push_back(ReadObject(*object));
    }
    return group;
}

template <typename Item>
void ReadChildren(const Node& map, const char* name, Item (*read)(const Node&), std::vector<Item>& into) {
    for (const Node* child = map.first_node(name); child; child = child->next_sibling(name)) {
        into.push_back(read(*child));
    }
}

std::unique_ptr<TileMap> ReadMap(const Node& node) {
    auto map = std::make_unique<TileMap>();
    map->width = RequireInt(node, "width");
    map->height = RequireInt(node, "height");
    map->tileWidth = RequireInt(node, "tilewidth");
    map->tileHeight = RequireInt(node, "tileheight");
    ReadChildren(node, "tileset", ReadTileset, map->tilesets);
    ReadChildren(node, "layer", ReadLayer, map->layers);
    ReadChildren(node, "objectgroup", ReadObjectGroup, map->objectGroups);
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

}  // namespace

std::unique_ptr<TileMap> ParseTileMap(char* text, std::string& error) {
    const std::size_t markLength = std::strlen(kByteOrderMark);
    const std::size_t skipped = std::strncmp(text, kByteOrderMark, markLength) == 0 ? markLength : 0;
    char* body = text + skipped;
    // In-place parsing rewrites the text; positions in messages refer to the file as written.
    const std::string original(body);
    try {
        rapidxml::xml_document<char> document;
        // Mismatched closing tags are not well-formed XML either.
        document.parse<rapidxml::parse_validate_closing_tags>(body);
        const Node* map = document.first_node("map");
        if (!map) {
            throw MapFormatError("the file has no <map> element");
        }
        return ReadMap(*map);
    } catch (const rapidxml::parse_error& parseError) {
        const auto offset = static_cast<std::size_t>(parseError.where<char>() - body);
        error = std::string("not well-formed XML: ") + parseError.what() + " at " + PositionOf(original, offset);
    } catch (const MapFormatError& formatError) {
        error = formatError.what();
    }
    return nullptr;
}
