#include "assets/TileMapReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The reader parses in place, so it gets a writable, NUL-terminated copy.
std::unique_ptr<TileMap> Parse(const std::string& text, std::string& error) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return ParseTileMap(buffer.data(), error);
}

// The whole record as text, so that a mismatch shows which field differs.
std::string Dump(const TileMap& map) {
    std::ostringstream out;
    out << "map " << map.width << "x" << map.height << " tiles " << map.tileWidth << "x" << map.tileHeight << "\n";
    for (const Tileset& tileset : map.tilesets) {
        out << "tileset " << tileset.firstGid << " '" << tileset.name << "' " << tileset.tileWidth << "x"
            << tileset.tileHeight << " '" << tileset.imageSource << "'\n";
    }
    for (const TileLayer& layer : map.layers) {
        out << "layer '" << layer.name << "' " << layer.width << "x" << layer.height << ":";
        for (const int tile : layer.tiles) {
            out << " " << tile;
        }
        out << "\n";
    }
    for (const ObjectGroup& group : map.objectGroups) {
        out << "group '" << group.name << "' " << (group.visible ? "visible" : "hidden") << "\n";
        for (const MapObject& object : group.objects) {
            out << "object '" << object.name << "' '" << object.type << "' gid " << object.gid << " at " << object.x
                << "," << object.y << " size " << object.width << "x" << object.height << "\n";
            for (const MapProperty& property : object.properties) {
                out << "property '" << property.name << "'='" << property.value << "'\n";
            }
        }
    }
    return out.str();
}

// A map as Tiled saves it, every item the reader needs written once with a
// value of its own, so that one item can be taken out by text.
const std::string kTiledMap =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<map version=\"1.10\" orientation=\"orthogonal\" width=\"5\" height=\"4\" tilewidth=\"16\" tileheight=\"12\">\n"
    " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"8\" tileheight=\"6\" tilecount=\"4\" columns=\"2\">\n"
    "  <image source=\"ground.png\" width=\"32\" height=\"32\"/>\n"
    " </tileset>\n"
    " <layer id=\"1\" name=\"Background\" width=\"3\" height=\"2\">\n"
    "  <data encoding=\"csv\">\n"
    "1,2,3,\n"
    "4,5,0\n"
    "</data>\n"
    " </layer>\n"
    " <objectgroup id=\"2\" name=\"Objects\">\n"
    "  <object id=\"1\" name=\"Hero\" type=\"Player\" x=\"10\" y=\"20\">\n"
    "   <properties>\n"
    "    <property name=\"PlayerID\" value=\"0\"/>\n"
    "   </properties>\n"
    "  </object>\n"
    " </objectgroup>\n"
    "</map>\n";

const std::string kTiledMapRecord =
    "map 5x4 tiles 16x12\n"
    "tileset 1 'ground' 8x6 'ground.png'\n"
    "layer 'Background' 3x2: 1 2 3 4 5 0\n"
    "group 'Objects' visible\n"
    "object 'Hero' 'Player' gid 0 at 10,20 size 0x0\n"
    "property 'PlayerID'='0'\n";

// kTiledMap with the first occurrence of `from` replaced by `to`.
std::string TiledMapWith(const std::string& from, const std::string& to) {
    std::string text = kTiledMap;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture lacks " << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string MapOf(const std::string& body) {
    return "<map width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n" + body + "</map>\n";
}

std::string LayerOf(const std::string& data, int width = 3, int height = 2) {
    return MapOf(" <layer name=\"L\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                 "\"><data>" + data + "</data></layer>\n");
}

std::string ObjectOf(const std::string& attributes, const std::string& children = "") {
    return MapOf(" <objectgroup name=\"G\">\n  <object " + attributes + ">" + children +
                 "</object>\n </objectgroup>\n");
}

const std::string kMapHeader = "map 3x2 tiles 16x16\n";

struct ReadCase {
    const char* behaviour;
    std::string text;
    std::string record;
};

TEST(TileMapReader, ReadsEveryItemOfTheSubsetIntoTheRecord) {
    const std::vector<ReadCase> cases = {
        {"a map as Tiled writes it", kTiledMap, kTiledMapRecord},
        {"a UTF-8 byte order mark is skipped", "\xEF\xBB\xBF" + kTiledMap, kTiledMapRecord},
        {"a comment before the map element", "<!-- drawn by hand -->\n" + kTiledMap, kTiledMapRecord},
        {"a map with nothing but its size", MapOf(""), kMapHeader},

        {"tile data separated by spaces", LayerOf("1 2 3\n4 5 0"), kMapHeader + "layer 'L' 3x2: 1 2 3 4 5 0\n"},
        {"tile data separated by tabs", LayerOf("1\t2\t3\t4\t5\t0"), kMapHeader + "layer 'L' 3x2: 1 2 3 4 5 0\n"},
        {"tile data with Windows line ends", LayerOf("\r\n1,2,3,\r\n4,5,0\r\n"),
         kMapHeader + "layer 'L' 3x2: 1 2 3 4 5 0\n"},
        {"values beyond the grid are ignored", LayerOf("1,2,3,4,5,6,7,8,9"),
         kMapHeader + "layer 'L' 3x2: 1 2 3 4 5 6\n"},
        {"missing values are empty cells", LayerOf("7,8"), kMapHeader + "layer 'L' 3x2: 7 8 0 0 0 0\n"},
        {"an empty data element gives an empty layer", LayerOf(""), kMapHeader + "layer 'L' 3x2: 0 0 0 0 0 0\n"},
        {"a layer without cells", LayerOf("", 0, 2), kMapHeader + "layer 'L' 0x2:\n"},
        {"tile numbers read as atoi reads them", LayerOf("7x,-0,+4", 3, 1), kMapHeader + "layer 'L' 3x1: 7 0 4\n"},

        {"fractional positions are cut toward zero", ObjectOf("x=\"100.9\" y=\"-0.5\""),
         kMapHeader + "group 'G' visible\nobject '' '' gid 0 at 100,0 size 0x0\n"},
        {"absent optional object attributes are empty", ObjectOf("x=\"3\" y=\"4\""),
         kMapHeader + "group 'G' visible\nobject '' '' gid 0 at 3,4 size 0x0\n"},
        {"every object attribute",
         ObjectOf("name=\"Wall\" type=\"Blocker\" gid=\"9\" x=\"1\" y=\"2\" width=\"40\" height=\"20\""),
         kMapHeader + "group 'G' visible\nobject 'Wall' 'Blocker' gid 9 at 1,2 size 40x20\n"},
        {"empty and wordy numbers read as atoi reads them", ObjectOf("x=\"\" y=\" 12px\" width=\"wide\""),
         kMapHeader + "group 'G' visible\nobject '' '' gid 0 at 0,12 size 0x0\n"},
        {"the 32-bit limits themselves fit", ObjectOf("gid=\"2147483647\" x=\"-2147483648\" y=\"0\""),
         kMapHeader + "group 'G' visible\nobject '' '' gid 2147483647 at -2147483648,0 size 0x0\n"},
        {"character references are translated", ObjectOf("name=\"Rock &amp; Roll\" x=\"0\" y=\"0\"",
                                                         "<properties><property name=\"Note\" value=\"&lt;3\"/>"
                                                         "</properties>"),
         kMapHeader + "group 'G' visible\nobject 'Rock & Roll' '' gid 0 at 0,0 size 0x0\nproperty 'Note'='<3'\n"},

        {"groups are visible unless marked 0",
         MapOf(" <objectgroup name=\"absent\"/>\n <objectgroup name=\"zero\" visible=\"0\"/>\n"
               " <objectgroup name=\"one\" visible=\"1\"/>\n <objectgroup name=\"two\" visible=\"2\"/>\n"),
         kMapHeader + "group 'absent' visible\ngroup 'zero' hidden\ngroup 'one' visible\ngroup 'two' visible\n"},
        {"object groups before layers and tilesets after them",
         MapOf(" <objectgroup name=\"G\"><object x=\"1\" y=\"2\"/></objectgroup>\n"
               " <layer name=\"L\" width=\"1\" height=\"1\"><data>1</data></layer>\n"
               " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\"><image source=\"t.png\"/>"
               "</tileset>\n"),
         kMapHeader + "tileset 1 't' 16x16 't.png'\nlayer 'L' 1x1: 1\ngroup 'G' visible\n"
                      "object '' '' gid 0 at 1,2 size 0x0\n"},
        {"several of each kind keep document order",
         MapOf(" <tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\"><image source=\"a.png\"/>"
               "</tileset>\n"
               " <layer name=\"Background\" width=\"1\" height=\"1\"><data>1</data></layer>\n"
               " <objectgroup name=\"G1\"><object name=\"o1\" x=\"1\" y=\"1\"/><object name=\"o2\" x=\"2\" y=\"2\"/>"
               "</objectgroup>\n"
               " <tileset firstgid=\"101\" name=\"b\" tilewidth=\"16\" tileheight=\"16\"><image source=\"b.png\"/>"
               "</tileset>\n"
               " <layer name=\"Foreground\" width=\"1\" height=\"1\"><data>101</data></layer>\n"
               " <objectgroup name=\"G2\"><object name=\"o3\" x=\"3\" y=\"3\"/></objectgroup>\n"),
         kMapHeader + "tileset 1 'a' 16x16 'a.png'\ntileset 101 'b' 16x16 'b.png'\n"
                      "layer 'Background' 1x1: 1\nlayer 'Foreground' 1x1: 101\n"
                      "group 'G1' visible\nobject 'o1' '' gid 0 at 1,1 size 0x0\nobject 'o2' '' gid 0 at 2,2 size 0x0\n"
                      "group 'G2' visible\nobject 'o3' '' gid 0 at 3,3 size 0x0\n"},

        {"properties of the map itself are ignored",
         TiledMapWith("\">\n <tileset", "\">\n <properties><property name=\"Music\" value=\"loud\"/></properties>\n"
                                        " <tileset"),
         kTiledMapRecord},
        {"a second properties element under an object is ignored",
         TiledMapWith("   </properties>\n", "   </properties>\n   <properties><property name=\"Mass\" value=\"9\"/>"
                                           "</properties>\n"),
         kTiledMapRecord},
        {"a property outside the properties element is ignored",
         TiledMapWith("   <properties>", "   <property name=\"Stray\" value=\"1\"/>\n   <properties>"),
         kTiledMapRecord},
        {"properties keep their order and their text",
         TiledMapWith("    <property name=\"PlayerID\" value=\"0\"/>\n",
                      "    <property name=\"Texture\" type=\"file\" value=\"Players/hero.png\"/>\n"
                      "    <property name=\"PlayerID\" type=\"int\" value=\" 2 \"/>\n"),
         "map 5x4 tiles 16x12\ntileset 1 'ground' 8x6 'ground.png'\nlayer 'Background' 3x2: 1 2 3 4 5 0\n"
         "group 'Objects' visible\nobject 'Hero' 'Player' gid 0 at 10,20 size 0x0\n"
         "property 'Texture'='Players/hero.png'\nproperty 'PlayerID'=' 2 '\n"},
        {"elements outside the subset are ignored",
         TiledMapWith(" <objectgroup",
                      " <imagelayer name=\"Sky\"><image source=\"sky.png\"/></imagelayer>\n"
                      " <group name=\"Nested\"><layer name=\"Inner\" width=\"1\" height=\"1\"><data>1</data></layer>"
                      "</group>\n <objectgroup"),
         kTiledMapRecord},
        {"the first image of a tileset names its file",
         TiledMapWith("<image source=\"ground.png\" width=\"32\" height=\"32\"/>",
                      "<image source=\"ground.png\"/><image source=\"other.png\"/>"),
         kTiledMapRecord},
    };
    for (const ReadCase& readCase : cases) {
        SCOPED_TRACE(readCase.behaviour);
        std::string error;
        const auto map = Parse(readCase.text, error);
        ASSERT_NE(map, nullptr) << error;
        EXPECT_EQ(Dump(*map), readCase.record);
        EXPECT_EQ(error, "");
    }
}

struct RefusalCase {
    const char* behaviour;
    std::string text;
    std::string error;
};

TEST(TileMapReader, RefusesAMapItCannotReadWithAMessageSayingWhy) {
    const std::string flipped = "which does not fit a 32-bit number (flipped tiles are not supported)";
    const std::vector<RefusalCase> cases = {
        {"an empty file", "", "the file has no <map> element"},
        {"a document of another kind", "<world width=\"1\"/>", "the file has no <map> element"},
        {"a value without quotes",
         "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
         " <tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\">\n"
         "  <image source=\"a.png\" width=16/>\n"
         " </tileset>\n"
         "</map>\n",
         "not well-formed XML: expected ' or \" at line 3, column 31"},
        {"a closing tag left open",
         "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
         "<layer name=\"L\" width=\"1\" height=\"1\">\n"
         "<data>1</data\n"
         "</layer>\n"
         "</map>\n",
         "not well-formed XML: expected > at line 4, column 1"},
        {"a file cut short", "<map width=\"1\" height=\"1\"", "not well-formed XML: expected > at line 1, column 26"},
        {"a closing tag that does not match its element",
         "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
         "<layer name=\"L\" width=\"1\" height=\"1\"><data>1</data></tileset>\n"
         "</map>\n",
         "not well-formed XML: invalid closing tag name at line 2, column 61"},
        {"a fault on the first line of a file with a byte order mark", "\xEF\xBB\xBF<map width=\"1\" height=\"1\"",
         "not well-formed XML: expected > at line 1, column 26"},

        {"map without width", TiledMapWith(" width=\"5\"", ""), "element <map> has no attribute \"width\""},
        {"map without height", TiledMapWith(" height=\"4\"", ""), "element <map> has no attribute \"height\""},
        {"map without tilewidth", TiledMapWith(" tilewidth=\"16\"", ""),
         "element <map> has no attribute \"tilewidth\""},
        {"map without tileheight", TiledMapWith(" tileheight=\"12\"", ""),
         "element <map> has no attribute \"tileheight\""},
        {"tileset without firstgid", TiledMapWith(" firstgid=\"1\"", ""),
         "element <tileset> has no attribute \"firstgid\""},
        {"tileset without name", TiledMapWith(" name=\"ground\"", ""), "element <tileset> has no attribute \"name\""},
        {"tileset without tilewidth", TiledMapWith(" tilewidth=\"8\"", ""),
         "element <tileset> has no attribute \"tilewidth\""},
        {"tileset without tileheight", TiledMapWith(" tileheight=\"6\"", ""),
         "element <tileset> has no attribute \"tileheight\""},
        {"tileset without image", TiledMapWith("<image source=\"ground.png\" width=\"32\" height=\"32\"/>", ""),
         "element <tileset> has no <image> element"},
        {"image without source", TiledMapWith(" source=\"ground.png\"", ""),
         "element <image> has no attribute \"source\""},
        {"layer without name", TiledMapWith(" name=\"Background\"", ""), "element <layer> has no attribute \"name\""},
        {"layer without width", TiledMapWith(" width=\"3\"", ""), "element <layer> has no attribute \"width\""},
        {"layer without height", TiledMapWith(" height=\"2\"", ""), "element <layer> has no attribute \"height\""},
        {"layer without data", TiledMapWith("<data encoding=\"csv\">\n1,2,3,\n4,5,0\n</data>", ""),
         "element <layer> has no <data> element"},
        {"object group without name", TiledMapWith(" name=\"Objects\"", ""),
         "element <objectgroup> has no attribute \"name\""},
        {"object without x", TiledMapWith(" x=\"10\"", ""), "element <object> has no attribute \"x\""},
        {"object without y", TiledMapWith(" y=\"20\"", ""), "element <object> has no attribute \"y\""},
        {"property without name", TiledMapWith(" name=\"PlayerID\"", ""),
         "element <property> has no attribute \"name\""},
        {"property without value", TiledMapWith(" value=\"0\"", ""), "element <property> has no attribute \"value\""},

        {"tile data in base64", TiledMapWith("encoding=\"csv\"", "encoding=\"base64\""),
         "layer \"Background\" uses the tile encoding \"base64\"; only csv is supported"},
        {"a flipped tile", TiledMapWith("4,5,0", "4,5,2147483649"),
         "tile data of layer \"Background\" holds 2147483649, " + flipped},
        {"a tile number below the 32-bit range", TiledMapWith("4,5,0", "4,5,-2147483649"),
         "tile data of layer \"Background\" holds -2147483649, " + flipped},
        {"an attribute beyond the 32-bit range", TiledMapWith(" x=\"10\"", " x=\"4294967306\""),
         "attribute \"x\" of <object> holds 4294967306, " + flipped},
        {"an attribute beyond any integer", TiledMapWith(" firstgid=\"1\"", " firstgid=\"99999999999999999999999\""),
         "attribute \"firstgid\" of <tileset> holds 99999999999999999999999, " + flipped},
        {"a visibility beyond the 32-bit range",
         TiledMapWith(" name=\"Objects\"", " name=\"Objects\" visible=\"8589934592\""),
         "attribute \"visible\" of <objectgroup> holds 8589934592, " + flipped},
        {"a layer of negative width", TiledMapWith(" width=\"3\"", " width=\"-3\""),
         "layer \"Background\" has a negative size"},
        {"a layer of negative height", TiledMapWith(" height=\"2\"", " height=\"-2\""),
         "layer \"Background\" has a negative size"},
        {"a layer too large to hold",
         TiledMapWith(" width=\"3\" height=\"2\"", " width=\"2147483647\" height=\"2147483647\""),
         "layer \"Background\" is too large: 2147483647 x 2147483647 cells"},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.behaviour);
        std::string error;
        std::unique_ptr<TileMap> map;
        EXPECT_NO_THROW(map = Parse(refusal.text, error));
        EXPECT_EQ(map, nullptr);
        EXPECT_EQ(error, refusal.error);
    }
}

}  // namespace
