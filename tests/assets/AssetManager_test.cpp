/*
 * Writes small Tiled maps, tileset files and pictures into a temporary game tree, has World build
 * a level from them, and checks the objects, textures, sprites and log lines that come out. The
 * string helpers nest: properties go into objects, objects into groups, and groups, tilesets and
 * layers into a map. The fixture stops the log clock and brings up the managers before a test
 * writes its map, so whole log lines can be compared literally. Results are then read from the
 * shared manager singletons and from the fixture's pointer to the asset manager. Parameterised
 * suites run tables of cases for player counts, layer order and refused maps, where a refusal
 * means a false result and exactly one error line.
 */
#include "assets/AssetManager.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnerController.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "rendering/LayerComponent.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "states/GameStateManager.h"
#include "support/FixedClock.h"
#include "support/PictureHeaders.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"
#include "world/World.h"

// LoadMap end to end in a throw-away game tree. Textures need an OpenGL
// context: each test uses a private display.
namespace {

// Must agree with the time SetUp gives StopLogClockAt; if either changes alone, every comparison
// of a full log line fails.
const std::string kStamp = "[12:34:56]";
const std::string kInfo = kStamp + "[INFO][AssetManager]";
const std::string kError = kStamp + "[ERROR][AssetManager]";
const std::string kMapFile = "test.tmx";
// Start of the message for a map that cannot be read or parsed. Errors found later, while the
// level is built from a readable map, do not carry it, so a case using this prefix also pins down
// the stage that refuses the map.
const std::string kUnreadable = "Couldn't read map ../assets/Maps/test.tmx: ";
// Stands for the absolute path of root/outside.png, a real image outside the assets.
const std::string kOutside = "{outside}";

// The 4 x 2 size is fixed because the tests vary the layers' own sizes instead; most layers here
// are 2 x 1. The tile size given here belongs to the map and is separate from a tileset's own,
// which lets a test make the two differ.
std::string Map(const std::string& body, int tileWidth = 16, int tileHeight = 16) {
    return "<map width=\"4\" height=\"2\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
           std::to_string(tileHeight) + "\">\n" + body + "</map>\n";
}

// The firstgid is the number of the tileset's first tile in layer data. A second tileset must
// start past the first one's tiles: after a four-tile picture numbered 1 to 4, the next begins at
// 5. Nothing is escaped, so the arguments have to be usable as XML attribute text.
std::string Tileset(const std::string& name, const std::string& source, int firstGid = 1, int tileSize = 16) {
    return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name + "\" tilewidth=\"" +
           std::to_string(tileSize) + "\" tileheight=\"" + std::to_string(tileSize) + "\">\n  <image source=\"" +
           source + "\"/>\n </tileset>\n";
}

// SetUp writes this picture as 32 x 32 pixels, so with 16 x 16 tiles it holds two columns and two
// rows: tiles 1 to 4. The cases about tile numbers past the end rely on that count.
std::string GroundTileset() {
    return Tileset("ground", "ground.png");
}

// The number of cells in the data has to suit the size for a good map; the defaults pair two cells
// with 2 x 1. Bad-map cases pass mismatching values on purpose, or swap the encoding word
// afterwards with Replaced.
std::string Layer(const std::string& name, const std::string& data = "1,2",
                  const std::string& size = "width=\"2\" height=\"1\"") {
    return " <layer name=\"" + name + "\" " + size + ">\n  <data encoding=\"csv\">\n" + data + "\n</data>\n </layer>\n";
}

// The attributes are appended straight after a closing quote, so a non-empty value must begin with
// a space, as in " visible=\"0\"".
std::string Group(const std::string& objects, const std::string& attributes = "") {
    return " <objectgroup name=\"Objects\"" + attributes + ">\n" + objects + " </objectgroup>\n";
}

std::string Property(const std::string& name, const std::string& value) {
    return "    <property name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

// Without properties the element closes itself and has no <properties> child at all, so the loader
// is also exercised on objects where that child is absent rather than empty.
std::string Object(const std::string& attributes, const std::string& properties = "") {
    if (properties.empty()) {
        return "  <object " + attributes + "/>\n";
    }
    return "  <object " + attributes + ">\n   <properties>\n" + properties + "   </properties>\n  </object>\n";
}

// The ID is passed as text, not as a number, and the object is called "Hero". That name shows up
// in error messages and in the texture keys, such as "Hero0" when this is the first object of the
// map.
std::string Player(const std::string& id, const std::string& texture = "Players/hero.png",
                   const std::string& position = "x=\"10\" y=\"20\"") {
    return Object("name=\"Hero\" type=\"Player\" " + position, Property("PlayerID", id) + Property("Texture", texture));
}

// The search resumes behind the inserted text, because callers replace "<image " with text that
// itself begins with "<image "; starting over at the same place would never finish. For the same
// reason the text to look for must not be empty.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A picture of one colour; TGA, which is written and read at once even when large.
void SavePicture(const std::filesystem::path& path, unsigned int width, unsigned int height) {
    std::filesystem::create_directories(path.parent_path());
    sf::Image image;
    image.create(width, height, sf::Color(40, 80, 120));
    // A failed ASSERT in a helper returns from the helper alone. The calling test carries on, and
    // is still reported as failed.
    ASSERT_TRUE(image.saveToFile(path.string()));
}

// Keeps the order of the objects and leaves out those without the component, so the result can be
// shorter than the input. Tests that pair results with objects by index check the size first. The
// list must not hold null pointers, since each entry is dereferenced.
template <typename T>
std::vector<std::shared_ptr<T>> ComponentsOf(const std::vector<std::shared_ptr<GameObject>>& objects) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& object : objects) {
        if (auto component = object->GetComponent<T>()) {
            found.push_back(component);
        }
    }
    return found;
}

// Every suite below derives from this fixture or is an alias of it. It holds no copy of the game's
// state: the static helpers read the managers directly, so what they return reflects the latest
// build.
class LoadMapTest : public ::testing::Test {
protected:
    // The order matters. The display comes first because textures need an OpenGL context, and the
    // clock is stopped before logging starts so that no line carries the real time. A fatal
    // failure here makes GoogleTest skip the test body, so tests may rely on everything set up
    // below.
    void SetUp() override {
        UsePrivateDisplay();
        StopLogClockAt(12, 34, 56);
        ASSERT_TRUE(Debug::Init());
        // Managers log when first used; bringing them up now leaves LoadMap's own lines.
        GameObjectManager::Instance();
        UpdateManager::Instance();
        RenderManager::Instance();
        PhysicsManager::Instance();
        InputManager::Instance();
        GameStateManager::Instance();
        assets = AssetManager::Instance();
        // These two pictures are what the default arguments of the map helpers name. Both are 32 x
        // 32, which gives the tileset four tiles of 16 x 16.
        WriteImage("assets/Maps/ground.png", 32, 32);
        WriteImage("assets/Players/hero.png", 32, 32);
    }

    // The path is relative to the root of the tree, not to its assets directory, so a test can
    // also place a picture outside the assets. SFML picks the file format from the extension. The
    // fill is magenta, ff00ff, which the test of transparent colours depends on.
    void WriteImage(const std::string& relativePath, unsigned int width, unsigned int height) const {
        const auto path = tree.root() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        sf::Image image;
        image.create(width, height, sf::Color::Magenta);
        ASSERT_TRUE(image.saveToFile(path.string()));
    }

    // Overwrites the same file each time, which lets a test with several cases write and load one
    // map after another.
    void WriteMap(const std::string& text) const { tree.WriteFile("assets/Maps/" + kMapFile, text); }

    // Goes through World, as building a level does, rather than calling the asset manager's loader
    // directly. The line count has to be taken before the build, because MapLog cuts the log at
    // that point.
    bool LoadMap(const std::string& file = kMapFile) {
        linesBefore = LogLines().size();
        return World::Instance()->BuildLevel(assets->mapsPath + file);
    }

    // Reads the whole log afresh on each call, so it sees lines written since the last one. A
    // final line without a line break is returned too.
    std::vector<std::string> LogLines() const {
        std::istringstream log(tree.ReadLog());
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The lines written since LoadMap was called.
    std::vector<std::string> MapLog() const {
        // The minimum keeps the start iterator within the list if the log is now shorter than it
        // was before the load; the result is then empty. For example, with 7 lines before and 9
        // now, the last 2 are returned.
        const auto lines = LogLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(linesBefore, lines.size())), lines.end()};
    }

    // Looks through the whole log and not just the lines since LoadMap, so an error logged during
    // set-up also fails a test that expects none. In a test that loads several times the errors
    // add up, which is why such tests use MapLog or compare counts.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const std::string& line : LogLines()) {
            if (line.find("[ERROR]") != std::string::npos) {
                errors.push_back(line);
            }
        }
        return errors;
    }

    // Compares the name given to the built game object, which need not be the one in the map: an
    // object called "Hero" of type Player becomes a game object named "Player".
    static std::vector<std::shared_ptr<GameObject>> ObjectsNamed(const std::string& name) {
        std::vector<std::shared_ptr<GameObject>> found;
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            if (object->name == name) {
                found.push_back(object);
            }
        }
        return found;
    }

    // The IDs come in the order of the manager's player list, so a comparison with an expected
    // list checks the order of creation as well as the set of IDs.
    static std::vector<int> PlayerIds() {
        std::vector<int> ids;
        for (const auto& controller : ComponentsOf<PlayerController>(GameObjectManager::Instance()->players)) {
            ids.push_back(controller->playerId);
        }
        return ids;
    }

    TempGameTree tree;
    // Points at the singleton and is not owned by the fixture. It stays null until SetUp has run.
    AssetManager* assets = nullptr;
    std::size_t linesBefore = 0;
};

TEST_F(LoadMapTest, ReportsTheMapTilesetsAndLayersInFileOrder) {
    WriteImage("assets/Tiles/props.png", 48, 16);
    // The second tileset starts at 5, after the four tiles of the first. In the last layer, cell 0
    // is empty and cell 5 is the first tile of "props", so a tile from each tileset is used.
    WriteMap(Map(GroundTileset() + Tileset("props", "../Tiles/props.png", 5, 8) + Layer("Background") +
                 Layer("Decor") + Layer("Foreground", "0,5") + Group(Player("0"))));

    ASSERT_TRUE(LoadMap());

    // The whole list is compared, so an extra line or a changed order fails. The warning about
    // "Decor" stands right behind that layer's own line, which shows that layers are built one at
    // a time as they are reached. It does not stop the load, and the player adds no line.
    const std::vector<std::string> expected = {
        kInfo + "Loading tilemap with size: 4, 2 and tile size: 16, 16",
        kInfo + "Loading tileset: ground, filename: ground.png, tile size: 16, 16",
        kInfo + "Loading tileset: props, filename: ../Tiles/props.png, tile size: 8, 8",
        kInfo + "Loading layer: Background with width: 2 and height: 1",
        kInfo + "Loading layer: Decor with width: 2 and height: 1",
        kStamp + "[WARNING][GameObjectFactory]Can't create layer since it's neither foreground nor background!",
        kInfo + "Loading layer: Foreground with width: 2 and height: 1",
    };
    EXPECT_EQ(MapLog(), expected);
    ASSERT_EQ(assets->textures.count("props"), 1u);
    EXPECT_EQ(assets->textures.at("props")->getSize(), sf::Vector2u(48, 16));
    EXPECT_EQ(assets->textures.at("ground")->getSize(), sf::Vector2u(32, 32));
}

TEST_F(LoadMapTest, AMissingMapFileGivesOneErrorLineAndBuildsNothing) {
    EXPECT_FALSE(LoadMap("absent.tmx"));

    EXPECT_EQ(MapLog(), std::vector<std::string>{kError + "Couldn't load map at: ../assets/Maps/"});
    EXPECT_TRUE(GameObjectManager::Instance()->gameObjects.empty());
    EXPECT_TRUE(assets->textures.empty());
    EXPECT_TRUE(assets->sprites.empty());
}

TEST_F(LoadMapTest, AMapPathNamingADirectoryGivesOneErrorLineAndBuildsNothing) {
    std::filesystem::create_directories(tree.root() / "assets" / "Maps" / "folder.tmx");

    // Starts out true so that a call which throws, and therefore assigns nothing, also fails the
    // check of the result.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = LoadMap("folder.tmx"));

    EXPECT_FALSE(loaded);
    EXPECT_EQ(MapLog(),
              std::vector<std::string>{kError + "Couldn't load map ../assets/Maps/folder.tmx: not a regular file"});
    EXPECT_TRUE(GameObjectManager::Instance()->gameObjects.empty());
}

// The image path in a tileset file is relative to that file, while the log shows it relative to
// the map: "images/rocks.png" inside Tilesets is reported as "../Tilesets/images/rocks.png". The
// texture is registered under the name inside the tileset file, since the map's own element gives
// none.
TEST_F(LoadMapTest, ATilesetInAFileOfItsOwnIsLoggedAndRegisteredLikeOneInTheMap) {
    WriteImage("assets/Tilesets/images/rocks.png", 32, 16);
    tree.WriteFile("assets/Tilesets/rocks.tsx",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"rocks\" "
                   "tilewidth=\"16\" tileheight=\"16\" tilecount=\"2\" columns=\"2\">\n <image "
                   "source=\"images/rocks.png\" width=\"32\" height=\"16\"/>\n</tileset>\n");
    WriteMap(Map(" <tileset firstgid=\"1\" source=\"../Tilesets/rocks.tsx\"/>\n" + Layer("Background", "2,1")));

    ASSERT_TRUE(LoadMap());

    const std::vector<std::string> expected = {
        kInfo + "Loading tilemap with size: 4, 2 and tile size: 16, 16",
        kInfo + "Loading tileset: rocks, filename: ../Tilesets/images/rocks.png, tile size: 16, 16",
        kInfo + "Loading layer: Background with width: 2 and height: 1",
    };
    EXPECT_EQ(MapLog(), expected);
    ASSERT_EQ(assets->textures.count("rocks"), 1u);
    EXPECT_EQ(assets->textures.at("rocks")->getSize(), sf::Vector2u(32, 16));
    const auto layers = ComponentsOf<LayerComponent>(GameObjectManager::Instance()->gameObjects);
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers.front()->tileSprites.size(), 2u);
    // The layer data is "2,1" so that the first cell is not simply the first tile. Tile 2 minus
    // firstgid 1 is index 1, the second column, hence a rectangle starting at x = 16.
    EXPECT_EQ(layers.front()->tileSprites[0]->getTextureRect(), sf::IntRect(16, 0, 16, 16));
    EXPECT_EQ(layers.front()->tileSprites[0]->getTexture(), assets->textures.at("rocks").get());
}

// From assets/Tilesets, "../../outside.png" climbs to the root of the tree. The picture really
// exists there, so the refusal is about its place and not about a missing file.
TEST_F(LoadMapTest, ATilesetFileNamingAnImageOutsideTheAssetsIsRefused) {
    WriteImage("outside.png", 32, 32);
    tree.WriteFile("assets/Tilesets/rocks.tsx", "<tileset name=\"rocks\" tilewidth=\"16\" tileheight=\"16\"><image "
                                                "source=\"../../outside.png\"/></tileset>");
    WriteMap(Map(" <tileset firstgid=\"1\" source=\"../Tilesets/rocks.tsx\"/>\n" + Layer("Background", "1,1")));

    EXPECT_FALSE(LoadMap());

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{kError +
                                                     "Tileset \"rocks\" names an image outside the assets directory: "
                                                     "../../outside.png"});
    EXPECT_EQ(assets->textures.count("rocks"), 0u);
}

TEST_F(LoadMapTest, APlayerIsBuiltFromItsObjectAndTheSizeOfItsTexture) {
    // Width and height differ so that the test can tell which of them sets the collider's radius:
    // half the width of 64 is the 32 expected below, while half the height would be 24.
    WriteImage("assets/Players/wide.png", 64, 48);
    WriteMap(Map(Group(Player("0", "Players/wide.png", "x=\"300\" y=\"200\""))));

    ASSERT_TRUE(LoadMap());

    const auto players = GameObjectManager::Instance()->players;
    ASSERT_EQ(players.size(), 1u);
    // The built object is named after its type and starts inactive. Its tags are combined as bits,
    // so the comparison also fails if a tag is added.
    const GameObject& player = *players.front();
    EXPECT_EQ(player.name, "Player");
    EXPECT_EQ(player.tags, ObjectTag::Level | ObjectTag::Player);
    EXPECT_FALSE(player.active);
    EXPECT_EQ(player.startPosition, sf::Vector2f(300.f, 200.f));
    const auto controller = player.GetComponent<PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->playerId, 0);
    EXPECT_EQ(controller->speed, 500.f);
    const auto collider = player.GetComponent<CircleCollisionComponent>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->circle.radius, 32.f);
    // The player draws its own copy of the registered sprite, showing the same texture.
    const auto sprite = player.GetComponent<SpriteComponent>();
    ASSERT_NE(sprite, nullptr);
    // Compares pointers: the sprite must be another object than the registered one, so that
    // changing the player's sprite leaves the registered sprite alone, while the texture beneath
    // is shared.
    EXPECT_NE(sprite->sprite, assets->sprites.at("Hero0"));
    EXPECT_EQ(sprite->sprite->getTexture(), assets->textures.at("Hero0").get());
}

// The running number keeps names from colliding: two objects called "Player" become "Player0" and
// "Player1". It goes on counting in the second group, and an object without a name gets the bare
// number, here "2".
TEST_F(LoadMapTest, ObjectTexturesAreKeyedByNameAndARunningNumberAcrossGroups) {
    WriteImage("assets/Players/a.png", 64, 48);
    WriteImage("assets/Players/b.png", 24, 24);
    WriteImage("assets/Players/c.png", 8, 4);
    // The second player has ID 1, and IDs at or above the configured count create no player, so
    // the count must be at least 2 here.
    SettingsManager::Instance()->players = 2;
    const std::string named = "name=\"Player\" type=\"Player\" x=\"0\" y=\"0\"";
    const std::string first = Object(named, Property("PlayerID", "0") + Property("Texture", "Players/a.png"));
    const std::string second = Object(named, Property("PlayerID", "1") + Property("Texture", "Players/b.png"));
    const std::string unnamed = Object("type=\"Spawner\" x=\"0\" y=\"0\"", Property("Texture", "Players/c.png"));
    WriteMap(Map(Group(first) + Group(second + unnamed)));

    ASSERT_TRUE(LoadMap());

    const std::vector<std::pair<std::string, sf::Vector2u>> expected = {
        {"Player0", {64, 48}}, {"Player1", {24, 24}}, {"2", {8, 4}}};
    EXPECT_EQ(assets->textures.size(), expected.size());
    EXPECT_EQ(assets->sprites.size(), expected.size());
    for (const auto& [key, size] : expected) {
        SCOPED_TRACE(key);
        ASSERT_EQ(assets->textures.count(key), 1u);
        ASSERT_EQ(assets->sprites.count(key), 1u);
        EXPECT_EQ(assets->textures.at(key)->getSize(), size);
        const sf::Sprite& sprite = *assets->sprites.at(key);
        EXPECT_EQ(sprite.getTexture(), assets->textures.at(key).get());
        // The sprite has to cover the whole picture. The three sizes differ from one another, so a
        // sprite given another object's texture or rectangle would be noticed.
        EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    }
    EXPECT_EQ(ObjectsNamed("Spawner").size(), 1u);
}

// Minus three is below the player count of 4, so a check of the upper bound alone would let it
// through. Such an object is passed over silently: the load succeeds and the map's size is the
// only thing logged.
TEST_F(LoadMapTest, APlayerIdOfMinusThreeCreatesNothingAndLogsNothing) {
    SettingsManager::Instance()->players = 4;
    WriteMap(Map(Group(Player("-3"))));

    EXPECT_TRUE(LoadMap());

    EXPECT_EQ(MapLog(), std::vector<std::string>{kInfo + "Loading tilemap with size: 4, 2 and tile size: 16, 16"});
    EXPECT_TRUE(GameObjectManager::Instance()->players.empty());
}

// A FIFO would block the game in open() for good, a device feed it without end.
TEST_F(LoadMapTest, AMapPathNamingAnythingButARegularFileIsRefusedAtOnceNamingIt) {
    const auto map = tree.root() / "assets" / "Maps" / kMapFile;
    // Each case puts something different at the path of the map. The functions are called one by
    // one in the loop, because they all use that same path.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a directory", [&] { std::filesystem::create_directories(map); }},
        {"a FIFO nobody writes to", [&] { ASSERT_EQ(mkfifo(map.c_str(), 0644), 0); }},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", map); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Clears away what the previous case left. On a symbolic link, remove_all deletes the link
        // and does not touch the device it points to.
        std::filesystem::remove_all(map);
        make();

        EXPECT_FALSE(LoadMap());

        EXPECT_EQ(MapLog(),
                  std::vector<std::string>{kError + "Couldn't load map ../assets/Maps/test.tmx: not a regular file"});
    }
}

// The IDs count from 0 while the names count players from 1, so ID 0 is player 1 and the IDs {1,
// 2} are players 2 and 3.
struct PlayerOneCase {
    const char* name;
    std::vector<int> ids;
    bool accepted;
};

// Space and Escape belong to player 1, so the game's own level must have one.
TEST_F(LoadMapTest, TheLevelIsRefusedWhenItsMapBuildsNoPlayerOne) {
    const std::vector<PlayerOneCase> cases = {
        {"no players", {}, false},
        {"players 2 and 3 only", {1, 2}, false},
        {"player 1 after player 2", {1, 0}, true},
    };
    const std::string kNoPlayerOne = kError + "The map has no player 1 (a \"Player\" object with PlayerID 0), so "
                                              "play could be neither started nor left";
    // With four players configured, none of the IDs used here is dropped for being too high. A
    // refusal then comes from the missing ID 0 and from nothing else.
    SettingsManager::Instance()->players = 4;
    for (const auto& level : cases) {
        std::string objects;
        for (const int id : level.ids) {
            objects += Player(std::to_string(id));
        }
        // The name must be the one World::kArenaFile stands for, since that is the level built
        // below.
        tree.WriteFile("assets/Maps/topdowntest01.tmx", Map(Group(objects)));
        // Each case looks at its own level's players.
        World::Instance()->TakeDownLevel();
        // The log keeps the refusals of earlier cases, so each case compares the count before and
        // after its own build instead of looking for the line itself.
        const auto refusals = [&] {
            const auto errors = ErrorLines();
            return std::count(errors.begin(), errors.end(), kNoPlayerOne);
        };
        const auto refusalsBefore = refusals();

        // The question about player 1 is asked only once the level has been built; if building
        // fails, the right-hand side is not evaluated. The third case has IDs {1, 0} to show that
        // player 1 need not come first.
        EXPECT_EQ(World::Instance()->BuildLevel(assets->mapsPath + World::kArenaFile) && World::HasPlayerOne(), level.accepted) << level.name;

        EXPECT_EQ(refusals() - refusalsBefore, level.accepted ? 0 : 1) << level.name;
    }
}

TEST_F(LoadMapTest, ABlockerTakesTheObjectsPositionAndSize) {
    WriteMap(Map(Group(Object("type=\"Blocker\" x=\"100\" y=\"50\" width=\"40\" height=\"20\""))));

    ASSERT_TRUE(LoadMap());

    const auto blockers = ObjectsNamed("Blocker");
    ASSERT_EQ(blockers.size(), 1u);
    EXPECT_EQ(blockers.front()->tags, ObjectTag::Level | ObjectTag::Blocker);
    EXPECT_EQ(blockers.front()->getPosition(), sf::Vector2f(100.f, 50.f));
    const auto box = blockers.front()->GetComponent<BoxCollisionComponent>();
    ASSERT_NE(box, nullptr);
    // Centred on the position until play places it.
    EXPECT_EQ(box->rect, sf::FloatRect(80.f, 40.f, 40.f, 20.f));
}

// A spawner without properties gets zero for its direction and its angle instead of being refused.
// The direction (0.5, -0.5) is expected back unchanged, so it is not scaled to length 1. The
// numbers used have exact float values, which allows comparing with EXPECT_EQ.
TEST_F(LoadMapTest, ASpawnerTakesItsFacingAndAngleFromItsPropertiesOrNone) {
    const std::string bare = Object("type=\"Spawner\" x=\"5\" y=\"6\"");
    const std::string aimed = Object("type=\"Spawner\" x=\"7\" y=\"8\"", Property("FacingX", "0.5") +
                                                                             Property("FacingY", "-0.5") +
                                                                             Property("Fullangle", "90"));
    WriteMap(Map(Group(bare + aimed)));

    ASSERT_TRUE(LoadMap());

    const auto spawners = ObjectsNamed("Spawner");
    ASSERT_EQ(spawners.size(), 2u);
    const auto controllers = ComponentsOf<SpawnerController>(spawners);
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(spawners[0]->getPosition(), sf::Vector2f(5.f, 6.f));
    EXPECT_EQ(controllers[0]->direction, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(controllers[0]->fullAngle, 0.f);
    EXPECT_EQ(spawners[1]->getPosition(), sf::Vector2f(7.f, 8.f));
    EXPECT_EQ(controllers[1]->direction, sf::Vector2f(0.5f, -0.5f));
    EXPECT_EQ(controllers[1]->fullAngle, 90.f);
}

// Both 0 and 360 belong to the range; the cases just outside it, -0.5 and 360.5, are in the table
// of bad maps. The third spawner checks that blanks before and after a number are accepted.
TEST_F(LoadMapTest, AFullangleAtEitherEndOfItsRangeIsTaken) {
    const auto spawner = [](const char* angle) {
        return Object("type=\"Spawner\" x=\"0\" y=\"0\"", Property("FacingX", "1") + Property("Fullangle", angle));
    };
    WriteMap(Map(Group(spawner("0") + spawner("360") + spawner(" 45 "))));

    ASSERT_TRUE(LoadMap());

    const auto controllers = ComponentsOf<SpawnerController>(ObjectsNamed("Spawner"));
    ASSERT_EQ(controllers.size(), 3u);
    EXPECT_EQ(controllers[0]->fullAngle, 0.f);
    EXPECT_EQ(controllers[1]->fullAngle, 360.f);
    EXPECT_EQ(controllers[2]->fullAngle, 45.f) << "blanks around a number are not part of it";
}

// One row of the colour test: the attribute's text, the colour that must turn transparent, and a
// near miss that must survive.
struct TransparentCase {
    const char* trans;
    sf::Color cleared;
    // The same colour with red and blue swapped: it stays.
    sf::Color kept;
};

// Tiled writes the colour as RRGGBB; read the other way round, the wrong pixels would vanish.
TEST_F(LoadMapTest, ATilesetsTransparentColourClearsThatColourAndNoOther) {
    // The rows cover the colour with and without "#", mixed case, and a near miss. In the last one
    // the kept colour is not the swapped one but differs by a single step of blue, FE against FF,
    // so matching has to be exact and not approximate.
    const std::vector<TransparentCase> cases = {
        {"112233", sf::Color(0x11, 0x22, 0x33), sf::Color(0x33, 0x22, 0x11)},
        {"#112233", sf::Color(0x11, 0x22, 0x33), sf::Color(0x33, 0x22, 0x11)},
        {"AAbbCC", sf::Color(0xAA, 0xBB, 0xCC), sf::Color(0xCC, 0xBB, 0xAA)},
        {"0000fe", sf::Color(0x00, 0x00, 0xFE), sf::Color(0x00, 0x00, 0xFF)},
    };
    for (const TransparentCase& colour : cases) {
        SCOPED_TRACE(colour.trans);
        const auto path = tree.root() / "assets/Maps/keyed.png";
        // The picture is filled with the colour to keep and has a single pixel of the colour to
        // clear, in the top left corner. The file name is the same for each case, so a texture
        // held over from the previous load would make a later case fail.
        sf::Image image;
        image.create(32, 16, colour.kept);
        image.setPixel(0, 0, colour.cleared);
        ASSERT_TRUE(image.saveToFile(path.string()));
        WriteMap(Map(Replaced(Tileset("keyed", "keyed.png"), "<image ",
                              std::string("<image trans=\"") + colour.trans + "\" ") +
                     Group(Player("0"))));

        ASSERT_TRUE(LoadMap());

        const sf::Image loaded = assets->textures.at("keyed")->copyToImage();
        // Only the alpha value decides whether the pixel is visible, so its other channels are not
        // checked. The two pixels that follow, a neighbour and the opposite corner, must keep
        // their colour in full.
        EXPECT_EQ(loaded.getPixel(0, 0).a, 0);
        EXPECT_EQ(loaded.getPixel(1, 0), colour.kept);
        EXPECT_EQ(loaded.getPixel(31, 15), colour.kept);
    }
}

// The visible attribute of a group does not affect what is built: a hidden group still yields its
// blocker and its player.
TEST_F(LoadMapTest, AnInvisibleObjectGroupStillProducesItsObjects) {
    WriteMap(Map(Group(Object("type=\"Blocker\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"") + Player("0"),
                       " visible=\"0\"")));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(ObjectsNamed("Blocker").size(), 1u);
    EXPECT_EQ(GameObjectManager::Instance()->players.size(), 1u);
}

// The two paths have different starting points. A tileset's image is taken from the directory of
// the map, an object's texture from the assets directory. Both contain "..", but end up inside the
// assets, so they must be accepted.
TEST_F(LoadMapTest, FilesNamedInsideTheAssetsDirectoryMayClimbWithinIt) {
    WriteImage("assets/Tiles/props.png", 32, 32);
    WriteMap(Map(Tileset("props", "../Tiles/props.png") + Group(Player("0", "Maps/../Players/hero.png"))));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(assets->textures.count("props"), 1u);
    EXPECT_EQ(GameObjectManager::Instance()->players.size(), 1u);
}

TEST_F(LoadMapTest, ALinkInsideTheAssetsToAFileInsideThemIsUsed) {
    namespace fs = std::filesystem;
    // A relative link target is resolved from the directory of the link, so this one means the
    // picture beside it. The next link has an absolute target and covers a linked directory
    // instead of a linked file. What counts for both is where the link ends.
    fs::create_symlink("ground.png", tree.root() / "assets" / "Maps" / "alias.png");
    fs::create_symlink(tree.root() / "assets" / "Players", tree.root() / "assets" / "Avatars");
    WriteMap(Map(Tileset("alias", "alias.png") + Group(Player("0", "Avatars/hero.png"))));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(assets->textures.at("alias")->getSize(), sf::Vector2u(32, 32));
    EXPECT_EQ(GameObjectManager::Instance()->players.size(), 1u);
}

// 4096 x 4095 pixels plus one row of 4096 make 4096 x 4096 = 16777216, exactly the budget for a
// level's pictures. Its counterpart in the hostile cases goes one row further and is refused.
TEST_F(LoadMapTest, PicturesFillingTheLevelBudgetToTheLastPixelAreLoaded) {
    SavePicture(tree.root() / "assets/Tiles/big.tga", 4096, 4095);
    SavePicture(tree.root() / "assets/Players/row.tga", 4096, 1);
    WriteMap(Map(Tileset("big", "../Tiles/big.tga") + Group(Player("0", "Players/row.tga"))));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(assets->textures.at("big")->getSize(), sf::Vector2u(4096, 4095));
}

// Without sharing, these objects took 2.5 GB, and their pictures far more than the level budget.
TEST_F(LoadMapTest, APictureNamedByManyObjectsIsLoadedOnceAndSharedByThemAll) {
    // One poster has 1920 x 1080 = 2073600 pixels. Eight separate copies would still fit the
    // budget of 16777216, but nine would not, so 300 objects can only load if a shared picture is
    // counted once.
    const int kObjects = 300;
    SavePicture(tree.root() / "assets/Screens/poster.tga", 1920, 1080);
    std::string objects = Player("0");
    for (int i = 0; i < kObjects; ++i) {
        objects += Object("name=\"Poster\" type=\"Decor\" x=\"0\" y=\"0\"", Property("Texture", "Screens/poster.tga"));
    }
    WriteMap(Map(Tileset("ground", "ground.png") + Group(objects)));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    // The player comes first and takes number 0, so the posters have the keys "Poster1" to
    // "Poster300". The comparisons in the loop are between pointers: the texture has to be the
    // very same object, not an equal one.
    const auto& first = assets->textures.at("Poster1");
    EXPECT_EQ(first->getSize(), sf::Vector2u(1920, 1080));
    for (int i = 1; i <= kObjects; ++i) {
        const std::string key = "Poster" + std::to_string(i);
        EXPECT_EQ(assets->textures.at(key), first) << key;
        EXPECT_EQ(assets->sprites.at(key)->getTexture(), first.get()) << key;
    }
}

// The two paths are spelled differently and start from different directories, yet lead to one
// file. Sharing therefore has to go by the resolved file and not by the text in the map.
TEST_F(LoadMapTest, TheSamePictureAsATilesetImageAndAnObjectTextureIsLoadedOnce) {
    WriteMap(Map(Tileset("ground", "../Players/hero.png") + Group(Player("0", "Maps/../Players/hero.png"))));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(assets->textures.at("ground"), assets->textures.at("Hero0"));
}

// Clearing a colour changes the pixels, so a tileset with a transparent colour cannot share a
// texture with users of the plain picture. The whole picture is magenta, ff00ff, so the cleared
// copy is transparent at its corner while the shared one must still show magenta there.
TEST_F(LoadMapTest, ATilesetWithATransparentColourHasAPictureOfItsOwn) {
    WriteMap(Map(Tileset("ground", "ground.png") +
                 Replaced(Tileset("clear", "ground.png", 5), "<image ", "<image trans=\"ff00ff\" ") +
                 Group(Player("0", "Maps/ground.png"))));

    ASSERT_TRUE(LoadMap());

    EXPECT_EQ(assets->textures.at("ground"), assets->textures.at("Hero0"));
    EXPECT_NE(assets->textures.at("ground"), assets->textures.at("clear"));
    EXPECT_EQ(assets->textures.at("ground")->copyToImage().getPixel(0, 0), sf::Color::Magenta);
    EXPECT_EQ(assets->textures.at("clear")->copyToImage().getPixel(0, 0).a, 0);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro of its own, while Clang answers through __has_feature.
// The call to __has_feature stays in a nested #if because a preprocessor that does not know it
// could not parse it in the same condition.
#define TANDREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDREL_ADDRESS_SANITIZER 1
#endif
#endif

// The address space this process already uses, in bytes.
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Only the soft limit is changed. The current values are read first so that the hard limit is
// handed back as it was; lowering that one could not be undone without privileges, and the test
// has to raise the limit again afterwards.
void LimitAddressSpace(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_AS, &limit);
}

using LoadMapDeathTest = LoadMapTest;

// A map within every bound still takes some 150 MB of tile sprites; with less
// memory than that, the build stops with one error instead of ending the game.
TEST_F(LoadMapDeathTest, RunningOutOfMemoryWhileBuildingIsOneErrorLine) {
#ifdef TANDREL_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves address space of its own, so it cannot be limited";
#endif
    // The child runs the test afresh, with a display and OpenGL of its own; a
    // forked copy cannot make OpenGL contexts on its parent's connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 1024 x 512 = 524288 cells, the most a map may have in all its layers together. The map
    // therefore passes the check of its size, and memory is what it runs out of.
    const int kWidth = 1024;
    const int kHeight = 512;
    std::string cells;
    for (int cell = 0; cell < kWidth * kHeight; ++cell) {
        cells += "1,";
    }
    WriteMap(Map(GroundTileset() + Layer("Background", cells,
                                         "width=\"" + std::to_string(kWidth) + "\" height=\"" +
                                             std::to_string(kHeight) + "\"")));
    // 48 MB on top of what the process already uses, which is well below what the tile sprites
    // need.
    const rlim_t kHeadroom = rlim_t(48) << 20;
    const std::string expected = kError + "Couldn't load map ../assets/Maps/test.tmx: there is not enough memory for it";

    // The child loads OpenGL's driver, measures its address space, sets the limit and only then
    // loads the map. The limit is lifted before the log is read, since reading it needs memory
    // too. The exit code carries the verdict: 0 for a refused map with exactly the expected error,
    // 1 for any other outcome of the load, 2 for an exception that escaped.
    EXPECT_EXIT(
        {
            // OpenGL's driver is loaded on first use, which must not be the one that runs short.
            sf::Texture openGl;
            openGl.create(1, 1);
            LimitAddressSpace(AddressSpaceInUse() + kHeadroom);
            bool loaded = true;
            // An escaping exception must still end the child through exit, which stops its display.
            try {
                loaded = LoadMap();
            } catch (...) {
                std::exit(2);
            }
            LimitAddressSpace(RLIM_INFINITY);
            const bool oneError = ErrorLines() == std::vector<std::string>{expected};
            std::exit(!loaded && oneError ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The IDs stand in the order of the map file, and the expected ones in the order in which the
// players are created.
struct PlayerCountCase {
    const char* name;
    unsigned int players;
    std::vector<int> ids;
    std::vector<int> created;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlayerCountCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Combines the fixture with a table row, so the parameterised tests have the same set-up and
// helpers as the plain ones.
class PlayerCount : public LoadMapTest, public ::testing::WithParamInterface<PlayerCountCase> {};

// An ID that is not below the count, or is negative, is skipped without an error, and the level
// still loads. This is unlike an ID that is no number at all, which refuses the map.
TEST_P(PlayerCount, OnlyIdsBelowTheConfiguredPlayerCountAreCreated) {
    SettingsManager::Instance()->players = GetParam().players;
    std::string objects;
    for (const int id : GetParam().ids) {
        objects += Player(std::to_string(id));
    }
    WriteMap(Map(Group(objects)));

    EXPECT_TRUE(LoadMap());

    EXPECT_EQ(PlayerIds(), GetParam().created);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// With three players and the IDs 3, 1, 0, 2 in the file, 3 is dropped and 1, 0, 2 remain in that
// order: the IDs are neither sorted nor renumbered. The function at the end turns each row's name
// into part of the test's name, so names must be unique and may hold no blanks.
INSTANTIATE_TEST_SUITE_P(LoadMap, PlayerCount,
                         ::testing::Values(PlayerCountCase{"OnePlayerOfTwo", 1, {0, 1}, {0}},
                                           PlayerCountCase{"BothOfTwo", 2, {0, 1}, {0, 1}},
                                           PlayerCountCase{"EveryOneOfFour", 4, {3, 1, 0, 2}, {3, 1, 0, 2}},
                                           PlayerCountCase{"ThreeOfFour", 3, {3, 1, 0, 2}, {1, 0, 2}},
                                           PlayerCountCase{"FileOrderKept", 4, {3, 4, 0}, {3, 0}},
                                           PlayerCountCase{"NegativeIdsSkipped", 4, {-3, 1, -2147483647}, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExpectedLayer {
    std::string name;
    int tags;
    int layer;
};

// Describes a map by the names of its layers in file order and its number of object groups. The
// list of expected layers can be shorter than the list of names, because a layer that is neither
// background nor foreground creates no object.
struct LayerOrderCase {
    const char* name;
    std::vector<std::string> layers;
    int groups;
    std::vector<ExpectedLayer> created;
    int playerLayer;
};

void PrintTo(const LayerOrderCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class LayerOrder : public LoadMapTest, public ::testing::WithParamInterface<LayerOrderCase> {};

// The player stands in the first group behind all the layers, and its layer number is compared
// with a fixed value from the table, as are those of the layers.
TEST_P(LayerOrder, BackgroundsLieUnderThePlayersAndForegroundsAboveThem) {
    std::string body = GroundTileset();
    for (const std::string& layer : GetParam().layers) {
        body += Layer(layer, "1,1");
    }
    body += Group(Player("0"));
    // Starts at 1 because the group with the player is already there. The further groups are
    // empty, as only their number is of interest.
    for (int group = 1; group < GetParam().groups; ++group) {
        body += Group("");
    }
    WriteMap(Map(body));

    ASSERT_TRUE(LoadMap());

    // Picks out the layer objects by their component, since the list also holds the player. Their
    // order is kept, so they can be compared with the table one by one.
    std::vector<std::shared_ptr<GameObject>> layerObjects;
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        if (object->GetComponent<LayerComponent>()) {
            layerObjects.push_back(object);
        }
    }
    ASSERT_EQ(layerObjects.size(), GetParam().created.size());
    for (std::size_t i = 0; i < layerObjects.size(); ++i) {
        SCOPED_TRACE("layer object " + std::to_string(i));
        const auto component = layerObjects[i]->GetComponent<LayerComponent>();
        EXPECT_EQ(layerObjects[i]->name, GetParam().created[i].name);
        EXPECT_EQ(layerObjects[i]->tags, GetParam().created[i].tags);
        EXPECT_EQ(component->layer, GetParam().created[i].layer);
        EXPECT_EQ(component->tileSprites.size(), 2u);
    }
    const auto players = GameObjectManager::Instance()->players;
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->GetComponent<SpriteComponent>()->layer, GetParam().playerLayer);
}

const int kBackgroundTags = ObjectTag::Background | ObjectTag::Level;
const int kForegroundTags = ObjectTag::Foreground | ObjectTag::Level;

// A background gets its index among all the layers of the file: in the second case the two
// backgrounds stand at positions 1 and 2 and get just those numbers. The foreground ends above
// them and the player even when it comes first in the file, as with 4 in that case. "Decor"
// creates nothing but still uses up an index, which moves the foreground behind it from 3 to 4.
INSTANTIATE_TEST_SUITE_P(
    LoadMap, LayerOrder,
    ::testing::Values(
        LayerOrderCase{"BackgroundForegroundOneGroup", {"Background", "Foreground"}, 1,
                       {{"Background", kBackgroundTags, 0}, {"Foreground", kForegroundTags, 3}}, 1},
        LayerOrderCase{"ForegroundBeforeTwoBackgroundsTwoGroups", {"Foreground", "Background", "Background"}, 2,
                       {{"Foreground", kForegroundTags, 4}, {"Background", kBackgroundTags, 1},
                        {"Background", kBackgroundTags, 2}},
                       2},
        LayerOrderCase{"OtherLayersCountInTheIndex", {"Background", "Decor", "Foreground"}, 1,
                       {{"Background", kBackgroundTags, 0}, {"Foreground", kForegroundTags, 4}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One map to be refused. The error is given without time stamp and manager name, which the test
// puts in front. Both the map and the error may contain kOutside, which is filled in when the test
// runs.
struct BadMapCase {
    const char* name;
    std::string map;
    std::string error;
    // Files the map needs beside it, made in the game tree's root.
    std::function<void(const std::filesystem::path&)> prepare = nullptr;
};

void PrintTo(const BadMapCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// The root of the tree is known only once the fixture exists, whereas the tables are built before
// any test runs. The absolute path is therefore a placeholder in the tables and gets replaced
// here.
class BadMap : public LoadMapTest, public ::testing::WithParamInterface<BadMapCase> {
protected:
    std::string WithOutside(const std::string& text) const {
        return Replaced(text, kOutside, (tree.root() / "outside.png").string());
    }
};

TEST_P(BadMap, IsRefusedWithOneErrorLine) {
    // Created for every case, so that a map naming this picture is refused because of where it
    // lies and not because nothing is there.
    WriteImage("outside.png", 32, 32);
    if (GetParam().prepare) {
        GetParam().prepare(tree.root());
    }
    WriteMap(WithOutside(GetParam().map));

    // True to begin with, so an exception fails the result check too. A bad map has to be reported
    // through the return value and the log, never by throwing.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = LoadMap());

    EXPECT_FALSE(loaded);
    // Requires exactly one error in the whole log. A second, follow-on message for the same fault
    // would fail the test as well.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{kError + WithOutside(GetParam().error)});
}

std::string PlayerWith(const std::string& properties) {
    return Map(Group(Object("name=\"Hero\" type=\"Player\" x=\"10\" y=\"20\"", properties)));
}

// The negative x makes the messages show that a signed position is printed as it stands in the
// map.
std::string SpawnerWith(const std::string& properties) {
    return Map(Group(Object("name=\"Turret\" type=\"Spawner\" x=\"-4\" y=\"7\"", properties)));
}

const std::string kHero = "object \"Hero\" at (10, 20)";
const std::string kTurret = "object \"Turret\" at (-4, 7)";

// Builds the message shared by text that is no number, numbers out of range, and infinite or
// not-a-number values. The value is quoted as written in the map, not as it was parsed.
std::string NotANumber(const std::string& object, const std::string& property, const std::string& value) {
    return "The " + object + " has a property " + property + " that is not a number in range: \"" + value + "\"";
}

// Well-formed XML whose only fault is its depth. A reader that calls itself for each level could
// exhaust the stack at 50000 levels, so the depth has to be refused while reading, and the limit
// named in the message is 64.
std::string DeeplyNested() {
    const int kDepth = 50000;
    std::string text;
    for (int level = 0; level < kDepth; ++level) {
        text += "<g>";
    }
    for (int level = 0; level < kDepth; ++level) {
        text += "</g>";
    }
    return text;
}

// Thirty empty layers as large as a 32-bit size allows tiles for: 2 GB of
// cells from a few kilobytes of text.
std::string HugeEmptyLayers() {
    // A single layer has 4096 x 4096 = 16777216 cells, 32 times the 524288 allowed for the whole
    // map, so the first one is already refused. The data is empty, so the check must go by the
    // stated size and come before room for the cells is made.
    const int kLayers = 30;
    std::string layers;
    for (int layer = 0; layer < kLayers; ++layer) {
        layers += Layer("Background", "", "width=\"4096\" height=\"4096\"");
    }
    return layers;
}

std::vector<BadMapCase> BadMaps() {
    // A texture that exists, so the cases with a bad PlayerID have nothing else wrong with them
    // and the one error must be about the ID.
    const std::string texture = Property("Texture", "Players/hero.png");
    // The value used with it, 4294967296, is 2 to the power of 32: one more than the largest
    // unsigned 32-bit number.
    const std::string beyond = "which does not fit a 32-bit number";
    // Tiled keeps flip flags in the top three bits of a tile number, so 2147483647 is reported
    // without them as 536870911. With a margin and spacing of 1, a second 16-pixel column would
    // cover pixels 18 to 33 of a picture 32 wide, so just one tile fits and tile 2 is past the
    // end. Whether an image is too small goes by the map's tile size: 64 or 33 pixels exceed the
    // 32 of the picture although the tileset itself says 16.
    return {
        {"MalformedXml",
         "<map width=\"4\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n <layer name=\"x>\n</map>\n",
         kUnreadable + "not well-formed XML: expected ' or \" at line 4, column 1"},
        {"NoMapElement", "<world/>\n", kUnreadable + "the file has no <map> element"},
        {"EmptyFile", "", kUnreadable + "the file has no <map> element"},
        {"MissingAttribute", Map(Replaced(GroundTileset(), " name=\"ground\"", "")),
         kUnreadable + "element <tileset> has no attribute \"name\""},
        {"MissingElement", Map(GroundTileset() + " <layer name=\"Background\" width=\"2\" height=\"1\"/>\n"),
         kUnreadable + "element <layer> has no <data> element"},
        {"Base64TileDataOneCellShort",
         Map(GroundTileset() + Replaced(Layer("Background", "AQAAAA=="), "csv", "base64")),
         kUnreadable + "tile data of layer \"Background\" holds 4 bytes, not the 8 of its 2 x 1 cells"},
        {"ZlibTileDataBroken",
         Map(GroundTileset() + Replaced(Layer("Background", "edpjZGBgYAJiZgaG"), "\"csv\"",
                                        "\"base64\" compression=\"zlib\"")),
         kUnreadable + "tile data of layer \"Background\" is not a valid compressed stream: incorrect header check"},
        {"TileBeyond32Bits", Map(GroundTileset() + Layer("Background", "1,4294967296")),
         kUnreadable + "tile data of layer \"Background\" holds 4294967296, which is not a tile number (0 to "
                       "4294967295)"},
        {"PositionBeyond32Bits", Map(Group(Object("type=\"Blocker\" x=\"4294967296\" y=\"0\""))),
         kUnreadable + "attribute \"x\" of <object> holds 4294967296, " + beyond},
        {"IsometricMap", Replaced(Map(GroundTileset()), "<map ", "<map orientation=\"isometric\" "),
         kUnreadable + "the map's orientation is \"isometric\"; only orthogonal maps can be drawn"},
        {"DeeplyNested", Map(DeeplyNested()),
         kUnreadable + "elements are nested more than 64 deep, far deeper than any map"},
        {"ThirtyHugeEmptyLayers", Map(HugeEmptyLayers()),
         kUnreadable + "layer \"Background\" is too large: 4096 x 4096 cells take the map past 524288 cells in all "
                       "its layers"},
        {"NegativeLayerWidth", Map(GroundTileset() + Layer("Background", "1", "width=\"-2\" height=\"1\"")),
         kUnreadable + "layer \"Background\" has a negative size"},
        {"NegativeLayerHeight", Map(GroundTileset() + Layer("Background", "1", "width=\"2\" height=\"-1\"")),
         kUnreadable + "layer \"Background\" has a negative size"},

        {"PlayerIdNotANumber", PlayerWith(Property("PlayerID", "first") + texture),
         NotANumber(kHero, "PlayerID", "first")},
        {"PlayerIdOutOfRange", PlayerWith(Property("PlayerID", "3000000000") + texture),
         NotANumber(kHero, "PlayerID", "3000000000")},
        {"FacingXNotANumber", SpawnerWith(Property("FacingX", "east")), NotANumber(kTurret, "FacingX", "east")},
        {"FacingYOutOfRange", SpawnerWith(Property("FacingY", "1e39")), NotANumber(kTurret, "FacingY", "1e39")},
        {"FullangleInfinite", SpawnerWith(Property("Fullangle", "inf")), NotANumber(kTurret, "Fullangle", "inf")},
        {"FullangleNotFinite", SpawnerWith(Property("Fullangle", "nan")), NotANumber(kTurret, "Fullangle", "nan")},
        {"FullangleHuge", SpawnerWith(Property("Fullangle", "1e30")),
         "The " + kTurret + " has a Fullangle outside 0 to 360: \"1e30\""},
        {"FullangleNegative", SpawnerWith(Property("Fullangle", "-0.5")),
         "The " + kTurret + " has a Fullangle outside 0 to 360: \"-0.5\""},
        {"FullanglePastAWholeTurn", SpawnerWith(Property("Fullangle", "360.5")),
         "The " + kTurret + " has a Fullangle outside 0 to 360: \"360.5\""},
        {"PlayerWithoutId", PlayerWith(texture), "Player ID not set for player!"},
        {"PlayerWithoutTexture", PlayerWith(Property("PlayerID", "0")),
         "The player " + kHero + " has no Texture property"},

        {"TileBelowFirstTileset", Map(Tileset("ground", "ground.png", 5) + Layer("Background", "5,3")),
         "Layer \"Background\" uses tile 3, which belongs to no tileset"},
        {"TilePastTheTilesetsEnd", Map(GroundTileset() + Layer("Background", "4,500")),
         "Layer \"Background\" cell (1, 0) uses tile 500, past the last of tileset \"ground\" (4 tiles)"},
        {"TileNumberAtTheTopOfTheRange", Map(GroundTileset() + Layer("Background", "2147483647,1")),
         "Layer \"Background\" cell (0, 0) uses tile 536870911, past the last of tileset \"ground\" (4 tiles)"},
        {"TilePastASpacedTilesetsEnd",
         Map(Replaced(GroundTileset(), "tileheight=\"16\"", "tileheight=\"16\" margin=\"1\" spacing=\"1\"") +
             Layer("Background", "1,2")),
         "Layer \"Background\" cell (1, 0) uses tile 2, past the last of tileset \"ground\" (1 tiles)"},
        {"FirstGidZero", Map(Tileset("ground", "ground.png", 0) + Layer("Background", "1,1")),
         "Tileset \"ground\" has firstgid 0; tile numbers start at 1"},
        {"FirstGidNegative", Map(Tileset("ground", "ground.png", -2147483647) + Layer("Background", "1,1")),
         "Tileset \"ground\" has firstgid -2147483647; tile numbers start at 1"},
        {"TransparentColourNotHex",
         Map(Replaced(GroundTileset(), "<image ", "<image trans=\"magenta\" ") + Layer("Background")),
         "Tileset \"ground\" has a transparent colour that is not six hex digits: magenta"},
        {"TilesetFileMissing", Map(" <tileset firstgid=\"1\" source=\"missing.tsx\"/>\n"),
         "Couldn't load tileset at: ../assets/Maps/missing.tsx"},
        {"TilesetFileOutsideTheAssets", Map(" <tileset firstgid=\"1\" source=\"../../outside.png\"/>\n"),
         "The map names a tileset file outside the assets directory: ../../outside.png"},
        {"TilesetFileNotATileset", Map(" <tileset firstgid=\"1\" source=\"test.tmx\"/>\n"),
         "Couldn't read tileset ../assets/Maps/test.tmx: the file has no <tileset> element"},
        {"ZeroTileWidth", Map(GroundTileset() + Layer("Background"), 0, 16),
         "The map's tile size must be positive, got 0 x 16"},
        {"ZeroTileHeight", Map(GroundTileset() + Layer("Background"), 16, 0),
         "The map's tile size must be positive, got 16 x 0"},
        {"ImageNarrowerThanATile", Map(GroundTileset() + Layer("Background"), 64, 16),
         "Tileset \"ground\" has an image smaller than one 64 x 16 tile"},
        {"ImageLowerThanATile", Map(GroundTileset() + Layer("Background"), 16, 33),
         "Tileset \"ground\" has an image smaller than one 16 x 33 tile"},
        {"MissingTilesetImage", Map(Tileset("ground", "missing.png")),
         "Couldn't load texture at: ../assets/Maps/missing.png"},
        {"MissingObjectTexture", PlayerWith(Property("PlayerID", "0") + Property("Texture", "Players/missing.png")),
         "Couldn't load texture at: ../assets/Players/missing.png"},

        {"AbsoluteTilesetImage", Map(Tileset("ground", kOutside)),
         "Tileset \"ground\" names an image outside the assets directory: " + kOutside},
        {"TilesetImageClimbingOut", Map(Tileset("ground", "../../outside.png")),
         "Tileset \"ground\" names an image outside the assets directory: ../../outside.png"},
        {"AbsoluteObjectTexture", PlayerWith(Property("PlayerID", "0") + Property("Texture", kOutside)),
         "The " + kHero + " names a texture outside the assets directory: " + kOutside},
        {"ObjectTextureClimbingOut", PlayerWith(Property("PlayerID", "0") + Property("Texture", "../outside.png")),
         "The " + kHero + " names a texture outside the assets directory: ../outside.png"},
    };
}

// What a hostile map or its files can ask for: a FIFO that would block the
// game, a link out of the assets, a picture of gigabytes in a few bytes.
std::vector<BadMapCase> HostileMaps() {
    namespace fs = std::filesystem;
    // Each of these three helpers returns the function that later prepares the tree. The inner
    // function must hold its values by copy, because it runs long after the helper has returned.
    const auto fifo = [](const std::string& file) {
        return [file](const fs::path& root) {
            fs::create_directories((root / file).parent_path());
            ASSERT_EQ(mkfifo((root / file).c_str(), 0644), 0);
        };
    };
    // A relative target is joined to the root first; left as it is, it would be resolved from the
    // directory of the link. With "." the link leads to the root itself, so
    // "../Elsewhere/outside.png" looks as if it stayed inside the assets but reaches the picture
    // outside.
    const auto link = [](const std::string& file, const fs::path& target) {
        return [file, target](const fs::path& root) {
            fs::create_directories((root / file).parent_path());
            fs::create_symlink(target.is_absolute() ? target : root / target, root / file);
        };
    };
    // Writes a header stating the size and no picture data, so the expected message can only come
    // from checking the size before decoding. It creates no directories: the ones used here
    // already exist from SetUp.
    const auto header = [](const std::string& file, unsigned int width, unsigned int height) {
        return [=](const fs::path& root) {
            std::ofstream(root / file, std::ios::binary) << PngHeader(width, height);
        };
    };
    // Tells these refusals apart from a file that is simply missing, whose message ends after the
    // path.
    const std::string notRegular = ": not a regular file";
    // A side of 8192 is still allowed, hence the cases with 8193, one for the width and one for
    // the height.
    const std::string sideLimit = " pixels, and no side may be more than 8192";
    const std::string hero = "Players/hero.png";
    // A link to a device is reported as lying outside the assets and not as an irregular file, so
    // the place is checked first. The ID "1e0" equals 1 but is refused, because an ID has to be
    // written as a plain whole number. When two players share an ID, the message names the later
    // object first and then the earlier one, even if they are in different groups.
    return {
        {"TilesetImageIsAFifo", Map(Tileset("ground", "fifo.png") + Layer("Background")),
         "Couldn't load texture at: ../assets/Maps/fifo.png" + notRegular, fifo("assets/Maps/fifo.png")},
        {"ObjectTextureIsAFifo", PlayerWith(Property("PlayerID", "0") + Property("Texture", "Players/fifo.png")),
         "Couldn't load texture at: ../assets/Players/fifo.png" + notRegular, fifo("assets/Players/fifo.png")},
        {"TilesetFileIsAFifo", Map(" <tileset firstgid=\"1\" source=\"fifo.tsx\"/>\n"),
         "Couldn't load tileset at: ../assets/Maps/fifo.tsx" + notRegular, fifo("assets/Maps/fifo.tsx")},
        {"TilesetImageLinkedToADevice", Map(Tileset("ground", "zero.png") + Layer("Background")),
         "Tileset \"ground\" names an image outside the assets directory: zero.png",
         link("assets/Maps/zero.png", "/dev/zero")},

        {"TilesetImageLinkedToTheSystemsPasswords", Map(Tileset("ground", "passwd.png") + Layer("Background")),
         "Tileset \"ground\" names an image outside the assets directory: passwd.png",
         link("assets/Maps/passwd.png", "/etc/passwd")},
        {"TilesetImageLinkedOutOfTheAssets", Map(Tileset("ground", "out.png") + Layer("Background")),
         "Tileset \"ground\" names an image outside the assets directory: out.png",
         link("assets/Maps/out.png", "outside.png")},
        {"TilesetFileLinkedOutOfTheAssets", Map(" <tileset firstgid=\"1\" source=\"out.tsx\"/>\n"),
         "The map names a tileset file outside the assets directory: out.tsx", link("assets/Maps/out.tsx", "outside.png")},
        {"ObjectTextureLinkedOutOfTheAssets",
         PlayerWith(Property("PlayerID", "0") + Property("Texture", "Players/out.png")),
         "The " + kHero + " names a texture outside the assets directory: Players/out.png",
         link("assets/Players/out.png", "outside.png")},
        {"FolderLinkedOutOfTheAssets", Map(Tileset("ground", "../Elsewhere/outside.png") + Layer("Background")),
         "Tileset \"ground\" names an image outside the assets directory: ../Elsewhere/outside.png",
         link("assets/Elsewhere", ".")},

        {"TilesetImageOnePastTheSideLimit", Map(Tileset("ground", "wide.png") + Layer("Background")),
         "Couldn't load texture at: ../assets/Maps/wide.png: the picture is 8193 x 16" + sideLimit,
         header("assets/Maps/wide.png", 8193, 16)},
        {"ObjectTextureOnePastTheSideLimit",
         PlayerWith(Property("PlayerID", "0") + Property("Texture", "Players/high.png")),
         "Couldn't load texture at: ../assets/Players/high.png: the picture is 64 x 8193" + sideLimit,
         header("assets/Players/high.png", 64, 8193)},
        // The 48 KB file, which took 3.2 GB to decode before it was refused.
        {"PictureOfTwentyThousandSquare", Map(Tileset("ground", "bomb.png") + Layer("Background")),
         "Couldn't load texture at: ../assets/Maps/bomb.png: the picture is 20000 x 20000" + sideLimit,
         header("assets/Maps/bomb.png", 20000, 20000)},
        {"PicturesOnePixelRowPastTheLevelBudget",
         Map(Tileset("big", "../Tiles/big.tga") + Group(Player("0", "Players/row.png"))),
         "Couldn't load texture at: ../assets/Players/row.png: its 4096 x 2 pixels take the level's pictures past "
         "16777216 pixels",
         [](const fs::path& root) {
             // 4096 x 4095 pixels leave room for 4096 more, one row. The second picture has two
             // rows, 8192 pixels, which makes 16781312 in all against the 16777216 allowed. Each
             // picture is within the side limit, so only their sum can be the reason.
             SavePicture(root / "assets/Tiles/big.tga", 4096, 4095);
             std::ofstream(root / "assets/Players/row.png", std::ios::binary) << PngHeader(4096, 2);
         }},

        {"PlayerIdWithLettersAfter", PlayerWith(Property("PlayerID", "7abc") + Property("Texture", hero)),
         NotANumber(kHero, "PlayerID", "7abc")},
        {"PlayerIdPastTheRangeOfAnyNumber", PlayerWith(Property("PlayerID", "1e309") + Property("Texture", hero)),
         NotANumber(kHero, "PlayerID", "1e309")},
        {"PlayerIdInScientificNotation", PlayerWith(Property("PlayerID", "1e0") + Property("Texture", hero)),
         NotANumber(kHero, "PlayerID", "1e0")},
        {"PlayerIdWithAFraction", PlayerWith(Property("PlayerID", "0.5") + Property("Texture", hero)),
         NotANumber(kHero, "PlayerID", "0.5")},
        {"FacingWithLettersAfter", SpawnerWith(Property("FacingX", "1.5abc")), NotANumber(kTurret, "FacingX", "1.5abc")},
        {"TwoPlayersWithOneId",
         Map(Group(Player("1") + Player("0", hero, "x=\"30\" y=\"40\"") + Player("1", hero, "x=\"50\" y=\"60\""))),
         "The player object \"Hero\" at (50, 60) has PlayerID 1, as has the player object \"Hero\" at (10, 20); "
         "each player needs an ID of its own"},
        {"TwoPlayersWithOneIdInTwoGroups", Map(Group(Player("3")) + Group(Player("3", hero, "x=\"1\" y=\"2\""))),
         "The player object \"Hero\" at (1, 2) has PlayerID 3, as has the player object \"Hero\" at (10, 20); "
         "each player needs an ID of its own"},
        {"TransparentColourOfFiveDigits",
         Map(Replaced(GroundTileset(), "<image ", "<image trans=\"12345\" ") + Layer("Background")),
         "Tileset \"ground\" has a transparent colour that is not six hex digits: 12345"},
        {"TransparentColourOfSevenDigits",
         Map(Replaced(GroundTileset(), "<image ", "<image trans=\"1234567\" ") + Layer("Background")),
         "Tileset \"ground\" has a transparent colour that is not six hex digits: 1234567"},
        {"TransparentColourWithALetterPastF",
         Map(Replaced(GroundTileset(), "<image ", "<image trans=\"#12345g\" ") + Layer("Background")),
         "Tileset \"ground\" has a transparent colour that is not six hex digits: #12345g"},
        {"TwoTilesetsWithOneName",
         Map(Tileset("ground", "ground.png") + Tileset("ground", "ground.png", 5) + Layer("Background", "1,5")),
         "The map has two tilesets named \"ground\"; give each its own name"},
    };
}

INSTANTIATE_TEST_SUITE_P(Hostile, BadMap, ::testing::ValuesIn(HostileMaps()),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(LoadMap, BadMap, ::testing::ValuesIn(BadMaps()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
