// Choosing arenas inside one running game: the maps of both folders are
// listed, the chosen one is the level, a map that does not build is kept out
// with its reason, and switching leaves nothing behind.
#include "world/ArenaList.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"
#include "gui/Gui.h"
#include "gui/GuiManager.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "rendering/RenderManager.h"
#include "states/ArenaChooser.h"
#include "states/GameStateManager.h"
#include "support/HeapInUse.h"
#include "support/ProcessDisplay.h"
#include "support/TestGame.h"
#include "support/TextLines.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// The tests start on this map and come back to it. It is also the source text for the maps they
// write into the user's folder.
const char* const kFirstArena = "topdowntest01.tmx";
// The first arena heads the list and the others follow by name. Tests use positions in this order
// as indexes, such as 1 for hall.tmx and 5 for the first map of the user, so adding a map here
// shifts those numbers.
const std::vector<std::string> kShipped = {kFirstArena, "hall.tmx", "lanes.tmx", "maze.tmx", "ring.tmx"};
const char* const kUserFolder = "user-maps";
// Must be a multiple of the number of shipped maps, so that the last switch lands on the first
// arena again: fifty steps through five maps are ten full rounds.
const int kSwitches = 50;

// Keeps the order of the entries, so comparing the result with a list of names checks the sorting
// as well as the contents.
std::vector<std::string> Files(const ArenaList& arenas) {
    std::vector<std::string> files;
    for (const auto& entry : arenas.entries) {
        files.push_back(entry.file);
    }
    return files;
}

// Sums the callbacks rather than counting the events: a callback left behind by an earlier level
// on an event that is still watched would not change the number of events.
std::size_t ActionCount() {
    std::size_t actions = 0;
    for (const auto& [event, callbacks] : InputManager::Instance()->actions) {
        actions += callbacks.size();
    }
    return actions;
}

// Sizes of every registry a level fills.
std::vector<std::size_t> RegistrySizes() {
    const GameObjectManager* objects = GameObjectManager::Instance();
    const AssetManager* assets = AssetManager::Instance();
    // Results are compared as whole vectors, so a single registry that kept something from an
    // earlier arena makes them differ. Textures and sprites are counted too, since a level fills
    // those as well as the object lists.
    return {objects->gameObjects.size(),
            objects->players.size(),
            objects->bullets.size(),
            UpdateManager::Instance()->gameObjects.size(),
            RenderManager::Instance()->renderComponents.size(),
            RenderManager::Instance()->debugBodies.size(),
            PhysicsManager::Instance()->bodies.size(),
            InputManager::Instance()->registeredKeys.size(),
            ActionCount(),
            assets->textures.size(),
            assets->sprites.size()};
}

// The first arena's map with its players 3 and 4 taken out.
std::string FirstArenaWithTwoStarts() {
    std::string text = ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "assets" / "Maps" / kFirstArena);
    // Player ids in the map count from zero, so players 3 and 4 carry the values 2 and 3.
    for (const char* id : {"value=\"2\"/>", "value=\"3\"/>"}) {
        const std::size_t property = text.find("name=\"PlayerID\" type=\"int\" " + std::string(id));
        // The property sits inside its object element, so the search goes backwards for the
        // opening tag and forwards for the closing one. The cut then takes the whole element with
        // its newline. The strings must match the map's spelling and indentation exactly.
        const std::size_t start = text.rfind("  <object ", property);
        const std::size_t end = text.find("</object>\n", property) + std::string("</object>\n").size();
        text.erase(start, end - start);
    }
    return text;
}

// The first arena with its tileset's image named as `image` from the map.
std::string FirstArenaWithItsImageAt(const std::string& image) {
    std::string text = ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "assets" / "Maps" / kFirstArena);
    const std::string shipped = "source=\"../Tiles/arena.png\"";
    // If the shipped map no longer named its image this way, find would return npos and replace
    // would throw std::out_of_range, so the test stops instead of running on an unchanged map.
    return text.replace(text.find(shipped), shipped.size(), "source=\"" + image + "\"");
}

// Looks at red, green and blue and skips alpha, so opaque black and transparent black both count
// as black. An image without pixels counts as black too.
bool AllBlack(const sf::Image& image) {
    const sf::Uint8* pixels = image.getPixelsPtr();
    const std::size_t bytes = 4u * image.getSize().x * image.getSize().y;
    // Pixels are four bytes each in RGBA order, so the index moves from one red byte to the next.
    for (std::size_t i = 0; i < bytes; i += 4) {
        if (pixels[i] || pixels[i + 1] || pixels[i + 2]) {
            return false;
        }
    }
    return true;
}

// Gives each test a running game with a four-player arena and an empty folder for the user's maps
// inside the game's own file tree. The arena list is the shared instance, reached by reference, so
// a test that needs particular entries has to fill it first, through List, Find or the game's
// start-up.
class Arenas : public ::testing::Test {
protected:
    void SetUp() override {
        UsePrivateDisplay();
        game = std::make_unique<TestGame>(FourPlayerArena());
        // The folder lies inside the game's tree, so the game has to be made first.
        userFolder = game->tree->root() / kUserFolder;
        fs::create_directories(userFolder);
    }

    // Lists both folders and builds the first arena through the list, as start-up does.
    void List() {
        // The user's folder is read here, so a test writes its maps before it calls List.
        arenas.Find(AssetManager::Instance()->mapsPath, userFolder.string());
        // IndexOf gives an optional, which can be dereferenced here because the first arena is a
        // shipped map and so is in the list just found. Building it makes it the chosen arena that
        // later steps count from.
        ASSERT_TRUE(arenas.Build(*arenas.IndexOf(kFirstArena))) << game->Log();
        ASSERT_TRUE(World::Instance()->StartLevel());
    }

    // The name is relative to the user's folder and may lead into a subfolder, as art/own.tsx does
    // in the tileset test.
    void WriteUserMap(const std::string& file, const std::string& text) const {
        game->tree->WriteFile(std::string(kUserFolder) + "/" + file, text);
    }

    std::size_t PlayerCount() const { return GameObjectManager::Instance()->players.size(); }

    std::unique_ptr<TestGame> game;
    fs::path userFolder;
    // Made once the display is: its thumbnails must go before the display does.
    ArenaList& arenas = (UsePrivateDisplay(), *ArenaList::Instance());
};

}  // namespace

TEST_F(Arenas, TheShippedArenasComeFirstThenTheUsersMapsByName) {
    // Written out of order, b before a, so the expected order can't come from the order of
    // creation. The text file must be left out altogether.
    WriteUserMap("b.tmx", FirstArenaWithTwoStarts());
    WriteUserMap("a.tmx", FirstArenaWithTwoStarts());
    WriteUserMap("notes.txt", "not a map");
    WriteUserMap("hall.tmx", FirstArenaWithTwoStarts());
    List();
    std::vector<std::string> expected = kShipped;
    for (const char* user : {"a.tmx", "b.tmx", "hall.tmx"}) {
        expected.push_back(user);
    }
    EXPECT_EQ(Files(arenas), expected);
    // The five shipped maps take indexes 0 to 4, so a.tmx is at 5, b.tmx at 6 and the user's
    // hall.tmx at 7.
    EXPECT_EQ(arenas.entries[5].path, (userFolder / "a.tmx").string());
    EXPECT_EQ(arenas.entries[5].name, "a") << "named by its file until it is built";
    EXPECT_TRUE(arenas.entries[5].error.empty());
    EXPECT_NE(arenas.entries[7].error.find("A shipped map is called hall.tmx"), std::string::npos)
        << "the setting could never tell it from the shipped one";
    // This arena has been built, so its name comes from the map and no longer from the file.
    EXPECT_EQ(arenas.Chosen()->name, "Proving Ground");
}

TEST_F(Arenas, AMissingUsersFolderListsTheShippedArenasAlone) {
    arenas.Find(AssetManager::Instance()->mapsPath, (userFolder / "none").string());
    EXPECT_EQ(Files(arenas), kShipped);
    // Finding again replaces the entries instead of adding to them: the list still has five, not
    // ten.
    arenas.Find(AssetManager::Instance()->mapsPath, "");
    EXPECT_EQ(Files(arenas), kShipped);
}

TEST_F(Arenas, SteppingChoosesTheArenaBuildsItAndKeepsItInTheSetting) {
    List();
    // Kept from before the step, because Chosen will point to another entry afterwards and the two
    // pictures are compared below.
    const auto firstThumbnail = arenas.Chosen()->thumbnail;
    ASSERT_NE(firstThumbnail, nullptr);
    // Cleared after List, so that the flag found set further down can only come from the step.
    SettingsManager::Instance()->file.modified = false;

    arenas.Step(1);
    EXPECT_EQ(arenas.shown, 1u);
    ASSERT_EQ(arenas.chosen, std::optional<std::size_t>(1));
    EXPECT_EQ(arenas.Chosen()->name, "Open Hall");
    EXPECT_EQ(World::Instance()->levelName, "Open Hall");
    EXPECT_EQ(SettingsManager::Instance()->map, "hall.tmx");
    EXPECT_TRUE(SettingsManager::Instance()->file.modified);
    ASSERT_NE(arenas.Chosen()->thumbnail, nullptr);
    const sf::Image first = firstThumbnail->copyToImage();
    const sf::Image hall = arenas.Chosen()->thumbnail->copyToImage();
    EXPECT_FALSE(AllBlack(hall)) << "the thumbnail shows the arena";
    // The comparison below reads as many bytes from the second picture as the first one has, so
    // the sizes must agree before it runs.
    ASSERT_EQ(hall.getSize(), first.getSize());
    EXPECT_FALSE(std::equal(first.getPixelsPtr(), first.getPixelsPtr() + 4 * first.getSize().x * first.getSize().y,
                            hall.getPixelsPtr()))
        << "each arena's thumbnail is drawn from its own map";
    EXPECT_EQ(PlayerCount(), 4u);
    EXPECT_GT(ActionCount(), 0u) << "the new players' keys are watched";

    arenas.Step(-1);
    EXPECT_EQ(arenas.Chosen()->file, kFirstArena);
    // The first arena is entry 0 of five, so one step back wraps to entry 4.
    arenas.Step(-1);
    EXPECT_EQ(arenas.Chosen()->file, "ring.tmx") << "stepping back from the first goes round to the last";
    arenas.Step(1);
    EXPECT_EQ(arenas.Chosen()->file, kFirstArena) << "and on from the last to the first";
    EXPECT_EQ(SettingsManager::Instance()->map, kFirstArena);
    // Players are built inactive, so finding one active after a single frame shows that play has
    // begun with the objects of the newly chosen arena.
    ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    game->Frame();
    EXPECT_TRUE(GameObjectManager::Instance()->players.front()->active) << "the chosen arena plays";
}

TEST_F(Arenas, ABrokenUsersMapIsListedWithItsErrorAndTheChosenArenaStays) {
    // The text ends in the middle of its opening tag, so it can't be parsed as XML.
    WriteUserMap("broken.tmx", "<map width=\"48\"");
    List();
    // Moves to hall.tmx first. Staying on the chosen arena can then be told apart from falling
    // back to the first one.
    arenas.Step(1);
    const std::size_t broken = *arenas.IndexOf("broken.tmx");
    // One map is already shown, so the step is one less than the index: broken.tmx is entry 5, and
    // 1 + 4 = 5.
    arenas.Step(static_cast<int>(broken) - 1);
    // The shown entry moves onto the broken map while the chosen one stays behind, so the two
    // differ from here on.
    ASSERT_EQ(arenas.shown, broken);
    const ArenaList::Entry& entry = arenas.Shown();
    EXPECT_NE(entry.error.find("Couldn't read map " + entry.path), std::string::npos) << entry.error;
    EXPECT_NE(game->Log().find(entry.error), std::string::npos) << "the error is the log's line";
    EXPECT_EQ(arenas.Chosen()->file, "hall.tmx");
    EXPECT_EQ(SettingsManager::Instance()->map, "hall.tmx");
    EXPECT_EQ(World::Instance()->levelName, "Open Hall") << "the chosen arena is built again";
    EXPECT_EQ(PlayerCount(), 4u);
    EXPECT_GT(ActionCount(), 0u);
    const ArenaChooser chooser(arenas, nullptr);
    EXPECT_EQ(chooser.StatusText(), "Can't be played: " + entry.error + " (Open Hall is played)");

    // Searching from this offset looks at new log lines only; the error from the first try is
    // still in the log before it.
    const std::size_t logLength = game->Log().size();
    // Goes back to ring.tmx, which builds and becomes the chosen arena, and then onto the broken
    // map again. That is why the arena chosen at the end is ring.tmx and no longer hall.tmx.
    arenas.Step(-1);
    arenas.Step(1);
    EXPECT_EQ(game->Log().find("Couldn't read map", logLength), std::string::npos)
        << "a map known to be broken is not tried again";
    EXPECT_EQ(arenas.Chosen()->file, "ring.tmx");
}

TEST_F(Arenas, AMapWithFewerStartsThanPlayersSaysSoAndPlaysWithThoseItHas) {
    WriteUserMap("pair.tmx", FirstArenaWithTwoStarts());
    List();
    // Stepping from entry 0 by the index lands on the map itself.
    arenas.Step(static_cast<int>(*arenas.IndexOf("pair.tmx")));
    ASSERT_EQ(arenas.Chosen()->file, "pair.tmx") << game->Log();
    EXPECT_EQ(arenas.Chosen()->starts, 2);
    EXPECT_EQ(PlayerCount(), 2u);
    EXPECT_EQ(ArenaChooser(arenas, nullptr).StatusText(), "2 player starts for 4 players: 2 play");
    EXPECT_NE(game->Log().find("pair.tmx has 2 player starts for 4 players; 2 play"), std::string::npos);
    ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    for (int frame = 0; frame < 10; ++frame) {
        game->Frame();
    }
    for (const auto& player : GameObjectManager::Instance()->players) {
        EXPECT_TRUE(player->active);
    }
    // Back from entry 5 to entry 4, ring.tmx. With nothing to warn of, the status is the position
    // counted from one among the six entries, hence 5 of 6.
    arenas.Step(-1);
    EXPECT_EQ(ArenaChooser(arenas, nullptr).StatusText(), "5 of 6") << "an arena with a start for everyone";
}

TEST_F(Arenas, AUsersMapFindsItsTilesetBesideItOrUnderTheAssetsButNowhereElse) {
    const fs::path shippedImage = fs::path(TANDREL_SOURCE_DIR) / "assets" / "Tiles" / "arena.png";
    fs::create_directories(userFolder / "art");
    fs::copy_file(shippedImage, userFolder / "art" / "mine.png");
    // A real image placed one level above the user's folder. The maps that lead to it must fail
    // because of where it lies, not because it can't be found or read.
    fs::copy_file(shippedImage, game->tree->root() / "outside.png");
    WriteUserMap("beside.tmx", FirstArenaWithItsImageAt("art/mine.png"));
    WriteUserMap("missing.tmx", FirstArenaWithItsImageAt("art/gone.png"));
    WriteUserMap("shipped.tmx", FirstArenaWithItsImageAt("../Tiles/arena.png"));
    WriteUserMap("climbing.tmx", FirstArenaWithItsImageAt("../outside.png"));
    // The link's own path lies inside the user's folder but its target does not, so a check of the
    // path as written would let it through. The location has to be judged after links are
    // followed.
    fs::create_symlink(game->tree->root() / "outside.png", userFolder / "art" / "link.png");
    WriteUserMap("linked.tmx", FirstArenaWithItsImageAt("art/link.png"));
    // A tileset kept in its own file beside the map, its image named from there.
    std::string map = FirstArenaWithItsImageAt("art/mine.png");
    // Both offsets are taken before the map text is changed, because the same span is first copied
    // out and later replaced by a reference to the tileset file.
    const std::size_t tileset = map.find("<tileset");
    const std::size_t end = map.find("</tileset>") + std::string("</tileset>").size();
    std::string tilesetText = map.substr(tileset, end - tileset);
    // An image is named relative to the file that names it. Inside art/own.tsx the picture is a
    // neighbour, so the art/ part goes.
    tilesetText.replace(tilesetText.find("art/mine.png"), std::string("art/mine.png").size(), "mine.png");
    WriteUserMap("art/own.tsx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tilesetText + "\n");
    map.replace(tileset, end - tileset, "<tileset firstgid=\"1\" source=\"art/own.tsx\"/>");
    WriteUserMap("own.tmx", map);
    // Set before any map is built, since this test checks which image paths are accepted for maps
    // in that folder.
    AssetManager::Instance()->userMapsPath = userFolder.string() + "/";
    List();

    // The error is a piece of the expected message, here the name of the image that could not be
    // used. It is null for a map that plays.
    const struct {
        const char* file;
        bool plays;
        const char* error;
    } cases[] = {
        {"beside.tmx", true, nullptr},
        {"own.tmx", true, nullptr},
        {"shipped.tmx", true, nullptr},
        {"missing.tmx", false, "gone.png"},
        {"climbing.tmx", false, "outside.png"},
        {"linked.tmx", false, "link.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t index = *arenas.IndexOf(c.file);
        // Calls Build directly instead of stepping, so each map is judged by itself whatever its
        // place in the list or the arena chosen before it.
        EXPECT_EQ(arenas.Build(index), c.plays) << arenas.entries[index].error;
        if (c.error) {
            EXPECT_NE(arenas.entries[index].error.find(c.error), std::string::npos) << arenas.entries[index].error;
        }
    }
}

TEST_F(Arenas, FiftySwitchesLeaveTheHeapAndEveryRegistryWhereTheyStarted) {
    List();
    const std::vector<std::size_t> atFirst = RegistrySizes();
    // One round first: each arena's thumbnail is drawn once and kept.
    for (std::size_t i = 0; i < arenas.entries.size(); ++i) {
        arenas.Step(1);
    }
    ASSERT_EQ(arenas.Chosen()->file, kFirstArena);
    ASSERT_EQ(RegistrySizes(), atFirst);
    // Measured after the round above, so the thumbnails already exist and aren't taken for growth.
    const std::size_t heapAtStart = HeapInUse();
    // Taking the level down once shows how much memory one level uses, which sets the scale for
    // the limit below. The level is then built again so that the switches start from a complete
    // game.
    game->game.TakeDownLevel();
    const std::size_t heapWithoutLevel = HeapInUse();
    ASSERT_TRUE(arenas.Build(*arenas.chosen));
    ASSERT_TRUE(World::Instance()->StartLevel());

    for (int i = 0; i < kSwitches; ++i) {
        arenas.Step(1);
        // A map that failed to build would make its switch cheap and hide a leak, so each step
        // must have built the arena it shows.
        ASSERT_TRUE(arenas.Shown().error.empty()) << arenas.Shown().error;
        ASSERT_EQ(arenas.chosen, std::optional<std::size_t>(arenas.shown));
    }
    // Sizes can only be compared on the same arena. With a sixth map, 50 % 6 would be 2 and the
    // loop would end on the third arena, so this stops the test before a misleading result.
    ASSERT_EQ(kSwitches % arenas.entries.size(), 0u);
    EXPECT_EQ(RegistrySizes(), atFirst) << "back on the first arena after " << kSwitches << " switches";
    const std::size_t levelBytes = heapAtStart - heapWithoutLevel;
    // Signed, because the heap may also be smaller than at the start and an unsigned difference
    // would wrap to a huge number.
    const long long growth = static_cast<long long>(HeapInUse()) - static_cast<long long>(heapAtStart);
    // The limit is a quarter of one level for all fifty switches together, so even a single level
    // left behind once would exceed it four times over.
    EXPECT_LT(growth, static_cast<long long>(levelBytes / 4))
        << "one level is " << levelBytes << " bytes; the heap grew by " << growth << " over " << kSwitches
        << " switches";
    RecordProperty("heap_growth_bytes", static_cast<int>(growth));
}

TEST_F(Arenas, StartUpBuildsTheArenaTheSettingNamesOrTheFirstWithAWarning) {
    WriteUserMap("broken.tmx", "<map");
    WriteUserMap("pair.tmx", FirstArenaWithTwoStarts());
    fs::copy_file(fs::path(TANDREL_SOURCE_DIR) / "assets" / "Tiles" / "arena.png", userFolder / "mine.png");
    WriteUserMap("beside.tmx", FirstArenaWithItsImageAt("mine.png"));
    // List isn't called in this test: BuildChosenLevel finds the maps itself, so the folder must
    // be set before the first case runs.
    game->game.folders.userMaps = userFolder.string() + "/";
    const struct {
        const char* map;
        const char* played;
        const char* warning;
    } cases[] = {
        {"topdowntest01.tmx", "Proving Ground", nullptr},
        {"ring.tmx", "The Ring", nullptr},
        {"pair.tmx", "Proving Ground", nullptr},
        {"beside.tmx", "Proving Ground", nullptr},
        {"gone.tmx", "Proving Ground",
         "[WARNING][Game]The setting map = \"gone.tmx\" names no map in the maps folders; topdowntest01.tmx is "
         "played"},
        {"broken.tmx", "Proving Ground",
         "[WARNING][Game]The setting map = \"broken.tmx\" names a map that cannot be played; topdowntest01.tmx is "
         "played"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        SettingsManager::Instance()->map = c.map;
        // The log keeps growing over the cases, so only the part written by this one is searched;
        // otherwise an earlier warning would count against it.
        const std::size_t logMark = game->Log().size();
        ASSERT_TRUE(game->game.BuildChosenLevel()) << game->Log();
        const std::string log = game->Log().substr(logMark);
        EXPECT_EQ(World::Instance()->levelName, c.played);
        // pair.tmx and beside.tmx are copies of the first arena and share its level name, so the
        // file is what shows that the user's map was really built. A case with a warning falls
        // back to the first arena.
        EXPECT_EQ(arenas.Shown().file, c.warning ? kFirstArena : c.map);
        EXPECT_EQ(arenas.Chosen(), &arenas.Shown());
        // Checked in both directions: an expected warning must appear, and a map that plays must
        // not cause one.
        EXPECT_EQ(log.find("[WARNING][Game]") != std::string::npos, c.warning != nullptr) << log;
        if (c.warning) {
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        }
        EXPECT_EQ(SettingsManager::Instance()->map, c.map) << "the setting is the player's to change";
    }
}

TEST_F(Arenas, TheMenuShowsTheChooserAndItsLeftAndRightKeysStepThroughTheArenas) {
    List();
    arenas.Step(2);
    ASSERT_TRUE(GameStateManager::Instance()->Enter("MainMenuState"));
    Gui& gui = *GuiManager::Instance()->gui;
    const auto chooser = std::find_if(gui.getWidgets().begin(), gui.getWidgets().end(),
                                      [](const auto& widget) { return widget.first == "arena chooser"; });
    ASSERT_NE(chooser, gui.getWidgets().end());
    EXPECT_EQ(arenas.shown, 2u) << "the menu shows the chosen arena";
    // Hands the gui a key press directly, without a window. The four false values are the
    // modifiers alt, control, shift and system.
    const auto key = [&](sf::Keyboard::Key code) {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = {code, false, false, false, false};
        gui.handleEvent(event);
    };
    // Entry 2 is chosen on entering the menu, so right leads to 3, maze.tmx, and two lefts lead to
    // 1, hall.tmx.
    key(sf::Keyboard::Right);
    EXPECT_EQ(arenas.Chosen()->file, "maze.tmx");
    key(sf::Keyboard::Left);
    key(sf::Keyboard::Left);
    EXPECT_EQ(arenas.Chosen()->file, "hall.tmx");
    key(sf::Keyboard::Up);
    EXPECT_EQ(arenas.Chosen()->file, "hall.tmx") << "other keys leave the choice alone";
    // The order matters to the presses below: the first pressable is previous and the second is
    // next.
    std::vector<Pressable*> pressables;
    chooser->second->AddPressables(pressables);
    ASSERT_EQ(pressables.size(), 2u) << "a pad can focus previous and next";
    pressables[1]->Press();
    EXPECT_EQ(arenas.Chosen()->file, "lanes.tmx");
    pressables[0]->Press();
    EXPECT_EQ(arenas.Chosen()->file, "hall.tmx");

    // Sets the shown entry without stepping, so nothing is built and hall.tmx stays chosen. This
    // is the state a menu is left in when it shows a map that couldn't be built.
    arenas.shown = 0;
    ASSERT_TRUE(GameStateManager::Instance()->Enter("MainMenuState"));
    EXPECT_EQ(arenas.shown, 1u) << "a broken map shown when the menu was left gives way to the chosen one";
    ASSERT_TRUE(GameStateManager::Instance()->Enter("PlayState"));
    EXPECT_EQ(World::Instance()->levelName, "Open Hall") << "play starts on the chosen arena";
}
