/*
 * Drives ParseTileMap and ParseTileset with tables of small documents and compares the outcome as
 * text. Helper functions build a document, either by swapping one piece of a complete sample map
 * or by wrapping a fragment in a minimal one. Parse hands a private copy to the reader, and Dump
 * turns a successful result into lines that are matched against the expected record. Refusals are
 * matched on the whole message, so a change of wording in the reader needs the same change here.
 * Limits are tested in pairs, with the largest accepted value in one table and the next one up in
 * another.
 */
#include "assets/TileMapReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The reader parses in place, so it gets a writable, NUL-terminated copy.
std::unique_ptr<TileMap> Parse(const std::string& text, std::string& error) {
    // The buffer dies when this function returns, while the tests go on reading the map. The
    // record therefore has to own its strings and must not keep pointers into the text that was
    // parsed.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return ParseTileMap(buffer.data(), error);
}

// The whole record as text, so that a mismatch shows which field differs.
std::string Dump(const TileMap& map) {
    // Output is grouped by kind: map properties, tilesets, layers, then object groups with their
    // objects. The order within a kind is the order in the record, so that is checked, but how the
    // kinds were interleaved in the document does not show.
    std::ostringstream out;
    out << "map " << map.width << "x" << map.height << " tiles " << map.tileWidth << "x" << map.tileHeight << "\n";
    // Strings are printed inside quotes so that empty ones and outer blanks stay visible, as with
    // the property value ' 2 ' that must keep its spaces.
    for (const MapProperty& property : map.properties) {
        out << "map property '" << property.name << "'='" << property.value << "'\n";
    }
    for (const Tileset& tileset : map.tilesets) {
        out << "tileset " << tileset.firstGid << " '" << tileset.name << "' " << tileset.tileWidth << "x"
            << tileset.tileHeight << " '" << tileset.imageSource << "'";
        // Optional parts are printed only when they differ from the plain case, which keeps most
        // expected records short. If either number is set both appear, so a margin of 2 alone
        // would read "margin 2 spacing 0".
        if (tileset.margin || tileset.spacing) {
            out << " margin " << tileset.margin << " spacing " << tileset.spacing;
        }
        if (!tileset.transparentColour.empty()) {
            out << " trans " << tileset.transparentColour;
        }
        // Set only for a tileset that the map refers to by file. Such an entry shows '' for its
        // name and image and 0x0 for its tile size, because those are not in the map's own text.
        if (!tileset.source.empty()) {
            out << " from '" << tileset.source << "'";
        }
        out << "\n";
    }
    for (const TileLayer& layer : map.layers) {
        out << "layer '" << layer.name << "' " << layer.width << "x" << layer.height << ":";
        // These are tile numbers with the flip bits already taken off, so 2147483651 in the data
        // is printed here as 3.
        for (const int tile : layer.tiles) {
            out << " " << tile;
        }
        // An empty list means that no cell of the layer is flipped. Otherwise there is one entry
        // per cell, zeros included, in the same order as the tiles.
        if (!layer.flips.empty()) {
            out << " flips:";
            for (const int flip : layer.flips) {
                out << " " << flip;
            }
        }
        // Full opacity is the default and is left out. The exact comparison with 1 suits a value
        // that is either untouched or parsed from text such as 0.5, which a float holds exactly.
        if (layer.opacity != 1.f) {
            out << " opacity " << layer.opacity;
        }
        out << "\n";
    }
    for (const ObjectGroup& group : map.objectGroups) {
        out << "group '" << group.name << "' " << (group.visible ? "visible" : "hidden") << "\n";
        for (const MapObject& object : group.objects) {
            out << "object '" << object.name << "' '" << object.type << "' gid " << object.gid << " at " << object.x
                << "," << object.y << " size " << object.width << "x" << object.height << "\n";
            // Properties follow the object they belong to. A property wrongly attached to the map
            // would appear near the top as "map property" and break the match.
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

// What Dump gives for kTiledMap. The map is 5x4 while its layer is 3x2, and the map's tiles are
// 16x12 while the tileset's are 8x6, so a value taken from the wrong element changes this text.
// Attributes such as id, tilecount, columns and the image's size have no place in it.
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
    // Only the first match is replaced, so the quotes and the leading space in `from` matter. The
    // text ' width="3"' skips both "tilewidth" and the image's ' width="32"', which come earlier,
    // and lands on the layer.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture lacks " << from;
    // When the fragment is missing the test has already been marked as failed. Returning the text
    // unchanged avoids calling replace with npos, which would throw and hide the message about the
    // fixture.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Wraps a fragment in the smallest map the tests use. It states no orientation, so each accepted
// case built on it also shows that the attribute may be absent. Its sizes must stay in step with
// kMapHeader.
std::string MapOf(const std::string& body) {
    return "<map width=\"3\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n" + body + "</map>\n";
}

// Builds a map with one layer named L. The attribute text is pasted directly after "<data", so it
// has to start with its own space. Without it the element has no encoding, and its content is read
// as plain numbers or as tile elements.
std::string LayerOf(const std::string& data, int width = 3, int height = 2, const std::string& dataAttributes = "") {
    return MapOf(" <layer name=\"L\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                 "\"><data" + dataAttributes + ">" + data + "</data></layer>\n");
}

// The layer is fixed at 3x2, so its data has to decode to 6 cells of 4 bytes, 24 in all. An empty
// compression leaves the attribute out altogether instead of writing an empty one.
std::string EncodedLayerOf(const std::string& encoding, const std::string& compression, const std::string& data) {
    std::string attributes = " encoding=\"" + encoding + "\"";
    if (!compression.empty()) {
        attributes += " compression=\"" + compression + "\"";
    }
    // Tiled puts the text on a line of its own, indented.
    return LayerOf("\n   " + data + "\n  ", 3, 2, attributes);
}

// Puts a single object into a visible group named G. Attributes go in as raw XML, so special
// characters must already be escaped by the caller, as in "Rock &amp; Roll".
std::string ObjectOf(const std::string& attributes, const std::string& children = "") {
    return MapOf(" <objectgroup name=\"G\">\n  <object " + attributes + ">" + children +
                 "</object>\n </objectgroup>\n");
}

// The first line Dump prints for a map made by MapOf. Most expected records are this line followed
// by what the fragment adds.
const std::string kMapHeader = "map 3x2 tiles 16x16\n";

// One document that must be accepted. The record is normally the full dump, but the encoding test
// leaves the header line out, and the limits test takes an empty record to mean that only the
// acceptance is checked.
struct ReadCase {
    const char* behaviour;
    std::string text;
    std::string record;
};

// Covers what is read, what is defaulted and what is skipped without complaint. A layer gets
// exactly width times height cells: nine values for a 3x2 layer lose the last three, and two
// values are followed by four zeros. Numbers follow atoi, so "7x" is 7, " 12px" is 12 and an empty
// or wordy attribute is 0.
TEST(TileMapReader, ReadsEveryItemOfTheSubsetIntoTheRecord) {
    // Where the map gains properties of its own, their lines come straight after the first line of
    // the dump. Those expected records therefore write that line again, add the properties, and
    // append kTiledMapRecord from the character after its first line break.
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

        {"properties of the map itself are the map's, not its objects'",
         TiledMapWith("\">\n <tileset", "\">\n <properties><property name=\"Music\" value=\"loud\"/></properties>\n"
                                        " <tileset"),
         "map 5x4 tiles 16x12\nmap property 'Music'='loud'\n" + kTiledMapRecord.substr(kTiledMapRecord.find('\n') + 1)},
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
        {"the map's own properties are read in order",
         TiledMapWith(" <tileset", " <properties>\n  <property name=\"name\" value=\"Open Hall\"/>\n"
                                   "  <property name=\"author\" value=\"Ann &amp; Bo\"/>\n </properties>\n <tileset"),
         "map 5x4 tiles 16x12\nmap property 'name'='Open Hall'\nmap property 'author'='Ann & Bo'\n" +
             kTiledMapRecord.substr(kTiledMapRecord.find('\n') + 1)},
        {"a group's properties are not the map's",
         TiledMapWith(" <objectgroup id=\"2\" name=\"Objects\">\n",
                      " <objectgroup id=\"2\" name=\"Objects\">\n  <properties><property name=\"name\" value=\"G\"/>"
                      "</properties>\n"),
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
        // Has to be an ASSERT, since the next line dereferences the map. It leaves the whole test,
        // so later cases do not run after a failed read; the reader's message is printed with it.
        ASSERT_NE(map, nullptr) << error;
        EXPECT_EQ(Dump(*map), readCase.record);
        // A successful read must leave the caller's message empty, also where unknown elements
        // were skipped on the way.
        EXPECT_EQ(error, "");
    }
}

// One document that must be refused, with the complete message expected. Comparing the whole text
// also pins down which element, attribute or layer is named.
struct RefusalCase {
    const char* behaviour;
    std::string text;
    std::string error;
};

// Most cases remove or change one item of the complete map, so that item alone can be the cause of
// the refusal. The groups are: no map element, malformed XML with its position, missing attributes
// and elements, and values out of range.
TEST(TileMapReader, RefusesAMapItCannotReadWithAMessageSayingWhy) {
    // Attributes are held to the signed 32-bit range, whose two ends the accepting test reads
    // successfully. Tile numbers have a wider upper bound, as the next message says, because their
    // top bits carry flips.
    const std::string beyond = "which does not fit a 32-bit number";
    const std::string notATile = "which is not a tile number (0 to 4294967295)";
    // Lines and columns count from 1, and a byte order mark is not counted: the cut-off
    // 25-character map tag fails at column 26 with or without the mark. Several large values are
    // chosen to look harmless when cut to 32 bits: 4294967306 would become 10, the x it replaces,
    // and 8589934592 would become 0, a legal visibility. The largest layer's 2147483647 x
    // 2147483647 cells overflow a 32-bit product.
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

        {"comma-separated text read as base64", TiledMapWith("encoding=\"csv\"", "encoding=\"base64\""),
         "tile data of layer \"Background\" is not valid base64"},
        {"a tile number beyond 32 bits", TiledMapWith("4,5,0", "4,5,4294967296"),
         "tile data of layer \"Background\" holds 4294967296, " + notATile},
        {"a negative tile number", TiledMapWith("4,5,0", "4,5,-1"),
         "tile data of layer \"Background\" holds -1, " + notATile},
        {"an attribute beyond the 32-bit range", TiledMapWith(" x=\"10\"", " x=\"4294967306\""),
         "attribute \"x\" of <object> holds 4294967306, " + beyond},
        {"an attribute beyond any integer", TiledMapWith(" firstgid=\"1\"", " firstgid=\"99999999999999999999999\""),
         "attribute \"firstgid\" of <tileset> holds 99999999999999999999999, " + beyond},
        {"a visibility beyond the 32-bit range",
         TiledMapWith(" name=\"Objects\"", " name=\"Objects\" visible=\"8589934592\""),
         "attribute \"visible\" of <objectgroup> holds 8589934592, " + beyond},
        {"a layer of negative width", TiledMapWith(" width=\"3\"", " width=\"-3\""),
         "layer \"Background\" has a negative size"},
        {"a layer of negative height", TiledMapWith(" height=\"2\"", " height=\"-2\""),
         "layer \"Background\" has a negative size"},
        {"a layer too large to hold",
         TiledMapWith(" width=\"3\" height=\"2\"", " width=\"2147483647\" height=\"2147483647\""),
         "layer \"Background\" is too large: 2147483647 x 2147483647 cells take the map past 524288 cells in all "
         "its layers"},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.behaviour);
        std::string error;
        std::unique_ptr<TileMap> map;
        // Bad input must come back as a null map and a message, never as an exception. The map is
        // declared outside the macro so that the result can still be examined after it.
        EXPECT_NO_THROW(map = Parse(refusal.text, error));
        EXPECT_EQ(map, nullptr);
        EXPECT_EQ(error, refusal.error);
    }
}

// Cells 1, 2, 3 flipped horizontally, 4, 5 flipped vertically and diagonally, and an empty one.
const std::string kFlippedCells = "layer 'L' 3x2: 1 2 3 4 5 0 flips: 0 0 4 0 3 0\n";

// The same six cells are written in each encoding and must produce one record. The top three bits
// of a number are flips and the low 29 are the tile: 2147483651 is 2^31 + 3, giving tile 3 with
// flip 4, and 1610612741 is 2^30 + 2^29 + 5, giving tile 5 with flips 2 + 1 = 3.
TEST(TileMapReader, EveryTileEncodingTiledWritesDecodesToTheSameCells) {
    // Beside the shared cells, the table tests the bits one by one: 2^31, 2^30 and 2^29 give flips
    // 4, 2 and 1. With all 32 bits set the tile is 536870911, which is 2^29 - 1, and the flips are
    // 7. When no cell is flipped the list must be absent, not filled with zeros.
    const std::vector<ReadCase> cases = {
        {"csv", LayerOf("\n1,2,2147483651,\n4,1610612741,0\n", 3, 2, " encoding=\"csv\""), kFlippedCells},
        {"xml tile elements",
         LayerOf("<tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"2147483651\"/><tile gid=\"4\"/>"
                 "<tile gid=\"1610612741\"/><tile/>"),
         kFlippedCells},
        {"base64", EncodedLayerOf("base64", "", "AQAAAAIAAAADAACABAAAAAUAAGAAAAAA"), kFlippedCells},
        {"base64 with zlib", EncodedLayerOf("base64", "zlib", "eNpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADw"), kFlippedCells},
        {"base64 with gzip", EncodedLayerOf("base64", "gzip", "H4sIAAAAAAACA2NkYGBgAmJmBoYGFiDNysCQAKQYADgKXLMYAAAA"),
         kFlippedCells},
        {"base64 with zstd", EncodedLayerOf("base64", "zstd", "KLUv/QBowQAAAQAAAAIAAAADAACABAAAAAUAAGAAAAAA"),
         kFlippedCells},
        {"no flipped tile leaves no flips", EncodedLayerOf("base64", "", "AQAAAAIAAAADAAAABAAAAAUAAAAAAAAA"),
         "layer 'L' 3x2: 1 2 3 4 5 0\n"},
        {"the largest tile number with every flip", LayerOf("4294967295", 1, 1),
         "layer 'L' 1x1: 536870911 flips: 7\n"},
        {"each flip bit alone", LayerOf("2147483649,1073741825,536870913", 3, 1),
         "layer 'L' 3x1: 1 1 1 flips: 4 2 1\n"},
        {"each flip bit alone in base64, whose numbers are little-endian",
         EncodedLayerOf("base64", "", "AQAAgAEAAEABAAAgAgAAAAAAAAAAAAAA"),
         "layer 'L' 3x2: 1 1 1 2 0 0 flips: 4 2 1 0 0 0\n"},
    };
    for (const ReadCase& readCase : cases) {
        SCOPED_TRACE(readCase.behaviour);
        std::string error;
        const auto map = Parse(readCase.text, error);
        ASSERT_NE(map, nullptr) << error;
        // The header is added here because the records in this table hold only the layer's line.
        EXPECT_EQ(Dump(*map), kMapHeader + readCase.record);
    }
}

// A 3x2 layer needs exactly 24 bytes once decoded. Data one cell short has 20 and is refused,
// unlike plain number text, where missing values simply become empty cells. The wording tells the
// stages apart: uncompressed data "holds" 20 bytes, while a compressed stream "expands to" 20.
TEST(TileMapReader, RefusesTileDataThatDoesNotDecodeNamingTheLayer) {
    // The common start of the messages about the data itself. The unknown encoding is reported
    // with a sentence of its own and does not use it.
    const std::string data = "tile data of layer \"L\" ";
    // Doubled streams differ by format. A second zlib stream counts as 27 leftover bytes, while a
    // second zstd frame is taken as more output and so passes the 24-byte bound. Texts such as
    // "incorrect header check" and "Src size is incorrect" come from zlib and zstd themselves, so
    // a library that words them differently would fail these cases with the reader unchanged.
    const std::vector<RefusalCase> cases = {
        {"a character outside base64", EncodedLayerOf("base64", "", "AQAAAAIA*AADAACABAAAAAUAAGAAAAAA"),
         data + "is not valid base64"},
        {"base64 cut inside a group", EncodedLayerOf("base64", "", "AQAAAAIAAAADAACABAAAAAUAAGAAAAA"),
         data + "is not valid base64"},
        {"base64 with data after its padding", EncodedLayerOf("base64", "", "AQAAAAIAAAADAACABAAAAAUAAGA=AAAA"),
         data + "is not valid base64"},
        {"base64 one cell short", EncodedLayerOf("base64", "", "AQAAAAIAAAADAACABAAAAAUAAGA="),
         data + "holds 20 bytes, not the 24 of its 3 x 2 cells"},
        {"a zlib stream one cell short", EncodedLayerOf("base64", "zlib", "eNpjZGBgYAJiZgaGBhYgzcrAkAAABYAA8A=="),
         data + "expands to 20 bytes, not the layer's 24"},
        {"a zlib stream one cell long", EncodedLayerOf("base64", "zlib", "eNpjZGBgYAJiZgaGBhYgzcrAkACkGNiBGAANHAD3"),
         data + "expands to more than the layer's 24 bytes"},
        {"a zlib stream cut short", EncodedLayerOf("base64", "zlib", "eNpjZGBgYAJiZgaGBhYgzcrAkACk"),
         data + "is cut short: the compressed stream does not end"},
        {"a broken zlib header", EncodedLayerOf("base64", "zlib", "edpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADw"),
         data + "is not a valid compressed stream: incorrect header check"},
        {"a zlib stream said to be gzip", EncodedLayerOf("base64", "gzip", "eNpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADw"),
         data + "is not a valid compressed stream: incorrect header check"},
        {"a zstd stream one cell short", EncodedLayerOf("base64", "zstd", "KLUv/QRooQAAAQAAAAIAAAADAACABAAAAAUAAGDD/ePP"),
         data + "expands to 20 bytes, not the layer's 24"},
        {"a zstd stream one cell long", EncodedLayerOf("base64", "zstd", "KLUv/QRovQAAwsEEC+CtBtAA6Oru7p0Cr7fpc8vjEACEaL04"),
         data + "expands to more than the layer's 24 bytes"},
        {"zlib data said to be zstd", EncodedLayerOf("base64", "zstd", "eNpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADw"),
         data + "is not a valid compressed stream: Unknown frame descriptor"},
        {"a zlib stream with bytes after it", EncodedLayerOf("base64", "zlib", "eNpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADwAAc="),
         data + "has 2 bytes after its compressed stream"},
        {"a gzip stream with bytes after it",
         EncodedLayerOf("base64", "gzip", "H4sIAAAAAAACA2NkYGBgAmJmBoYGFiDNysCQAKQYADgKXLMYAAAAAAc="),
         data + "has 2 bytes after its compressed stream"},
        {"a zlib stream twice", EncodedLayerOf("base64", "zlib",
                                               "eNpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADweNpjZGBgYAJiZgaGBhYgzcrAkACkGAAJQADw"),
         data + "has 27 bytes after its compressed stream"},
        {"a zstd stream with bytes after it",
         EncodedLayerOf("base64", "zstd", "KLUv/QBowQAAAQAAAAIAAAADAACABAAAAAUAAGAAAAAAAAc="),
         data + "is not a valid compressed stream: Src size is incorrect"},
        {"a zstd stream twice",
         EncodedLayerOf("base64", "zstd",
                        "KLUv/QBowQAAAQAAAAIAAAADAACABAAAAAUAAGAAAAAAKLUv/QBowQAAAQAAAAIAAAADAACABAAAAAUAAGAAAAAA"),
         data + "expands to more than the layer's 24 bytes"},
        {"an unknown compression", EncodedLayerOf("base64", "lz4", "AQAAAA=="),
         data + "uses the compression \"lz4\", which the game does not know"},
        {"an unknown encoding", EncodedLayerOf("hex", "", "01"),
         "layer \"L\" uses the tile encoding \"hex\", which the game does not know"},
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

// Opens the element `depth` times and then closes it as often, so the text is well-formed and its
// innermost element lies `depth` levels down. Inside MapOf the map element adds one more level.
std::string Nested(const std::string& element, int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) {
        text += "<" + element + ">";
    }
    for (int level = 0; level < depth; ++level) {
        text += "</" + element + ">";
    }
    return text;
}

// Joins copies with nothing between them, so a caller that wants line breaks has to include them
// in the text. Zero copies give an empty string.
std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// The data element is empty, so a few dozen characters can ask for millions of cells. This lets
// the cell limit be tested without a large document.
std::string SizedLayer(const std::string& name, int width, int height) {
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><data/></layer>\n";
}

// All the objects share one group and carry only the two required attributes, x and y, which keeps
// the text small even with tens of thousands of them.
std::string Objects(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        objects += "<object x=\"1\" y=\"2\"/>";
    }
    return MapOf(" <objectgroup name=\"G\">" + objects + "</objectgroup>\n");
}

// Each limit is passed by a small step where possible. The map element plus 64 nested groups makes
// 65 levels against the 64 allowed. Layers of 724 x 724 and 1 x 113 hold 524176 + 113 = 524289
// cells, one more than the 524288 shared by all layers, so the message names the second layer
// although it is tiny.
TEST(TileMapReader, RefusesMapsBeyondWhatAnArenaCanUse) {
    // Some cases try to mislead a depth count: tags inside a comment, a '>' inside a quoted value,
    // and closing tags with no opening partner, which must not earn ten extra levels. The opacity
    // "nan" needs its own case because every ordered comparison with NaN is false, so a test for
    // "below 0 or above 1" would let it through.
    const std::vector<RefusalCase> cases = {
        {"elements nested fifty thousand deep", MapOf(Nested("group", 50000)),
         "elements are nested more than 64 deep, far deeper than any map"},
        {"elements nested one level past the limit", MapOf(Nested("group", 64)),
         "elements are nested more than 64 deep, far deeper than any map"},
        {"nesting hidden after a comment and a quoted '>'",
         "<!-- <a> -->" + MapOf("<x note=\"/>\">" + Nested("group", 64) + "</x>"),
         "elements are nested more than 64 deep, far deeper than any map"},
        {"closing tags in a DOCTYPE's internal subset, which the parser skips, before deeper nesting (1.1 MB)",
         "<!DOCTYPE map [" + Repeated("</g>", 100000) + "]>" + MapOf(Nested("g", 100000)),
         "the file has a DOCTYPE with an internal subset, which no map needs"},
        {"an internal subset inside the map", MapOf("<!DOCTYPE g [<!ELEMENT g ANY>]>" + Nested("g", 3)),
         "the file has a DOCTYPE with an internal subset, which no map needs"},
        {"stray closing tags before the map do not buy nesting",
         Repeated("</g>", 10) + MapOf(Nested("g", 64)),
         "elements are nested more than 64 deep, far deeper than any map"},
        {"layers that are small alone and too many cells together",
         MapOf(SizedLayer("A", 724, 724) + SizedLayer("B", 1, 113)),
         "layer \"B\" is too large: 1 x 113 cells take the map past 524288 cells in all its layers"},
        {"an empty 4096 x 4096 layer", MapOf(SizedLayer("Huge", 4096, 4096)),
         "layer \"Huge\" is too large: 4096 x 4096 cells take the map past 524288 cells in all its layers"},
        {"more objects than a level can hold", Objects(65537), "the map holds more than 65536 objects"},
        {"more tilesets than a level can load", MapOf(Repeated(" <tileset firstgid=\"1\" source=\"a.tsx\"/>\n", 257)),
         "the map holds more than 256 tilesets"},
        {"an isometric map", TiledMapWith("orthogonal", "isometric"),
         "the map's orientation is \"isometric\"; only orthogonal maps can be drawn"},
        {"a staggered map", TiledMapWith("orthogonal", "staggered"),
         "the map's orientation is \"staggered\"; only orthogonal maps can be drawn"},
        {"a hexagonal map", TiledMapWith("orthogonal", "hexagonal"),
         "the map's orientation is \"hexagonal\"; only orthogonal maps can be drawn"},
        {"an infinite map", TiledMapWith("orientation=", "infinite=\"1\" orientation="),
         "the map is infinite; only maps of a fixed size can be read"},
        {"a layer more than opaque", TiledMapWith("<layer id=\"1\"", "<layer opacity=\"1.5\" id=\"1\""),
         "attribute \"opacity\" of <layer> holds 1.5, which is not a number from 0 to 1"},
        {"a layer of no number opacity", TiledMapWith("<layer id=\"1\"", "<layer opacity=\"nan\" id=\"1\""),
         "attribute \"opacity\" of <layer> holds nan, which is not a number from 0 to 1"},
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

// Holds the accepted side of the limits: 63 groups plus the map make 64 levels, 1024 x 512 is
// exactly 524288 cells, and 65536 objects and 256 tilesets are still read. The other cases cover
// the optional drawing attributes, and that stating "orthogonal" and infinite="0" changes nothing.
TEST(TileMapReader, ReadsWhatTiledAddsForDrawingItsMapsFaithfully) {
    // The tileset kept in a file of its own is recorded with its firstgid and its path exactly as
    // written, "../" included. Reading that file is a separate step, done with ParseTileset.
    const std::vector<ReadCase> cases = {
        {"a map as deep as the nesting limit", MapOf(Nested("group", 63)), kMapHeader},
        {"objects up to the limit", Objects(65536), ""},
        {"a DOCTYPE without an internal subset",
         TiledMapWith("<map ", "<!DOCTYPE map SYSTEM \"map.dtd\">\n<map "), kTiledMapRecord},
        {"a layer at the cell limit", MapOf(SizedLayer("A", 1024, 512)), ""},
        {"tilesets up to the limit", MapOf(Repeated(" <tileset firstgid=\"1\" source=\"a.tsx\"/>\n", 256)), ""},
        {"margin, spacing and the transparent colour of a tileset",
         MapOf(" <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" margin=\"2\" spacing=\"1\">"
               "<image source=\"t.png\" trans=\"ff00ff\"/></tileset>\n"),
         kMapHeader + "tileset 1 't' 16x16 't.png' margin 2 spacing 1 trans ff00ff\n"},
        {"a tileset in a file of its own is named by its file",
         MapOf(" <tileset firstgid=\"7\" source=\"../Tilesets/desert.tsx\"/>\n"),
         kMapHeader + "tileset 7 '' 0x0 '' from '../Tilesets/desert.tsx'\n"},
        {"an orthogonal map said to be so", TiledMapWith("orientation=", "infinite=\"0\" orientation="),
         kTiledMapRecord},
        {"a half-transparent layer", TiledMapWith("<layer id=\"1\"", "<layer opacity=\"0.5\" id=\"1\""),
         "map 5x4 tiles 16x12\ntileset 1 'ground' 8x6 'ground.png'\nlayer 'Background' 3x2: 1 2 3 4 5 0 opacity 0.5\n"
         "group 'Objects' visible\nobject 'Hero' 'Player' gid 0 at 10,20 size 0x0\nproperty 'PlayerID'='0'\n"},
    };
    for (const ReadCase& readCase : cases) {
        SCOPED_TRACE(readCase.behaviour);
        std::string error;
        const auto map = Parse(readCase.text, error);
        ASSERT_NE(map, nullptr) << error;
        // Three cases at a limit have no record, as their dump would run to hundreds, or many
        // thousands, of entries. For them a non-null map is the whole check.
        if (!readCase.record.empty()) {
            EXPECT_EQ(Dump(*map), readCase.record);
        }
    }
}

// The last field depends on `read`: for a file that must be read it is the tileset's line from
// Dump without the line break, and for one that must be refused it is the expected error message.
struct TilesetCase {
    const char* behaviour;
    std::string text;
    bool read;
    std::string record;
};

// A tileset file has the tileset as its root element, and its image, margin and depth rules are
// those of a tileset inside a map. The differences are that no firstgid is required and that the
// result goes into a Tileset supplied by the caller, with success told by the return value.
TEST(TileMapReader, ReadsATilesetFileLikeATilesetInTheMap) {
    const std::string desert =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.4\" name=\"Desert\" tilewidth=\"32\" tileheight=\"32\" spacing=\"1\" margin=\"1\""
        " tilecount=\"48\" columns=\"8\">\n <image source=\"tmw_desert_spacing.png\" width=\"265\" height=\"199\"/>\n"
        " <tile id=\"30\" probability=\"0.01\"/>\n</tileset>\n";
    // The accepted file has no firstgid, so its record shows 0; that number belongs to the map
    // that uses the tileset. The deep case nests 100 elements below the root and gets the same
    // message as a map, even though it speaks of maps.
    const std::vector<TilesetCase> cases = {
        {"a tileset file as Tiled writes it", desert, true,
         "tileset 0 'Desert' 32x32 'tmw_desert_spacing.png' margin 1 spacing 1"},
        {"a file without a tileset", "<map/>", false, "the file has no <tileset> element"},
        {"a tileset without an image", "<tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\"/>", false,
         "element <tileset> has no <image> element"},
        {"a negative spacing",
         "<tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\" spacing=\"-1\"><image source=\"a.png\"/></tileset>",
         false, "tileset \"a\" has a negative margin or spacing"},
        {"a tileset file nested deeper than any", "<tileset>" + Nested("tile", 100) + "</tileset>", false,
         "elements are nested more than 64 deep, far deeper than any map"},
    };
    for (const TilesetCase& tilesetCase : cases) {
        SCOPED_TRACE(tilesetCase.behaviour);
        // ParseTileset also takes a writable, NUL-terminated buffer, so the table's text is copied
        // and the terminator added for each case.
        std::vector<char> buffer(tilesetCase.text.begin(), tilesetCase.text.end());
        buffer.push_back('\0');
        Tileset tileset;
        std::string error;
        // Stops the test on a wrong verdict, because the branch below reads the record as either a
        // dump or a message according to the expected one.
        ASSERT_EQ(ParseTileset(buffer.data(), tileset, error), tilesetCase.read) << error;
        if (tilesetCase.read) {
            // An otherwise empty map carries the tileset so that Dump can print it. Its untouched
            // sizes account for the "map 0x0 tiles 0x0" line, and the absence of layer and group
            // lines follows from the same default.
            TileMap map;
            map.tilesets.push_back(tileset);
            EXPECT_EQ(Dump(map), "map 0x0 tiles 0x0\n" + tilesetCase.record + "\n");
        } else {
            EXPECT_EQ(error, tilesetCase.record);
        }
    }
}

}  // namespace
