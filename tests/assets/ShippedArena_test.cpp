// The arenas that ship with the game, each loaded through the game's own map code.
// Textures and the off-screen picture need a display: each test uses a private one.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Vector3.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/TileMapReader.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/BoxCollisionComponent.h"
#include "rendering/LayerComponent.h"
#include "rendering/Letterbox.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "support/ProcessDisplay.h"
#include "support/TempGameTree.h"
#include "support/TestGame.h"
#include "support/TextLines.h"
#include "support/TiledReference.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// Every arena the game ships, first the one it starts with.
const std::vector<std::string> kArenas = {"topdowntest01.tmx", "hall.tmx", "maze.tmx", "ring.tmx", "lanes.tmx"};
// Relative, so it resolves against the working directory at the moment of loading, unlike the
// settings text, which is read from TANDREL_SOURCE_DIR.
const char* const kBulletFile = "../assets/Projectile/projectile.png";
// Both the number written into the test's settings and the number of players expected back. The id
// set in the first test is spelled out as 0 to 3 and has to change along with this.
const int kPlayers = 4;
// A lower bound, not an exact count. Tests that loop over the spawners assert it first, so an
// arena without spawners can't pass by looping over nothing.
const int kMinimumSpawners = 6;
// In world units, which are pixels at 1:1. With 40-pixel tiles the width comes to 48 columns.
const float kPlayAreaWidth = 1920.f;
const float kPlayAreaHeight = 1080.f;
// Tiled and SFML may round a blended pixel differently.
const int kChannelTolerance = 2;

// The shipped settings, with every player taking part.
std::string SettingsWithAllPlayers() {
    // The text is copied line by line from the source tree, so the tests follow any change to the
    // shipped settings except for the player count.
    std::istringstream shipped(ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "config" / "settings.txt"));
    std::string settings;
    for (std::string line; std::getline(shipped, line);) {
        // rfind with position 0 is a prefix test: it matches a line that starts with "players" in
        // its first column and replaces the whole line. Without such a line nothing is added, and
        // the count keeps the game's own value.
        settings += line.rfind("players", 0) == 0 ? "players = " + std::to_string(kPlayers) : line;
        settings += "\n";
    }
    return settings;
}

// Tags are bits, so an object with several tags is found if it shares at least one bit with `tag`.
// The result is a snapshot that holds its objects alive, and inactive objects are in it too.
std::vector<std::shared_ptr<GameObject>> ObjectsTagged(int tag) {
    std::vector<std::shared_ptr<GameObject>> found;
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        if (object->tags & tag) {
            found.push_back(object);
        }
    }
    return found;
}

// A blocker's box as it stands in play: top-left corner at the object.
sf::FloatRect BlockerBox(const GameObject& blocker) {
    // The component is used without a test for null, so whatever carries the Blocker tag must have
    // a BoxCollisionComponent. Only the size comes from its rect; the rect's own left and top are
    // ignored.
    const auto box = blocker.GetComponent<BoxCollisionComponent>();
    return {blocker.getPosition().x, blocker.getPosition().y, box->rect.width, box->rect.height};
}

std::vector<sf::FloatRect> BlockerBoxes() {
    std::vector<sf::FloatRect> boxes;
    for (const auto& blocker : ObjectsTagged(ObjectTag::Blocker)) {
        boxes.push_back(BlockerBox(*blocker));
    }
    return boxes;
}

// The size is the sprite's local bounds, which leave out scale and rotation, and the position is
// taken as the top-left corner. This holds for players drawn unscaled with their origin at the
// corner.
sf::FloatRect PlayerBox(const GameObject& player) {
    const sf::FloatRect bounds = player.GetComponent<SpriteComponent>()->sprite->getLocalBounds();
    return {player.getPosition().x, player.getPosition().y, bounds.width, bounds.height};
}

sf::Vector2f Centre(const sf::FloatRect& box) { return {box.left + box.width * 0.5f, box.top + box.height * 0.5f}; }

// The mean colour of the opaque pixels.
sf::Vector3f MeanColour(const sf::Image& image) {
    sf::Vector3f sum;
    int count = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            // Half-transparent rim pixels are left out, so a soft edge does not pull the mean away
            // from the body's colour.
            if (c.a == 255) {
                sum += sf::Vector3f(c.r, c.g, c.b);
                ++count;
            }
        }
    }
    // A picture without one opaque pixel gives zero in each channel instead of a division by zero.
    return count ? sum / static_cast<float>(count) : sum;
}

float Length(sf::Vector2f v) { return std::hypot(v.x, v.y); }

// Distance from `point` to the ray that starts at `origin` and runs along `direction`.
float DistanceToRay(sf::Vector2f point, sf::Vector2f origin, sf::Vector2f direction) {
    // `direction` may have any length but zero, since it is divided by that length here.
    const sf::Vector2f unit = direction / Length(direction);
    const sf::Vector2f toPoint = point - origin;
    // The dot product is how far along the ray the point lies; clamping at 0 measures points
    // behind the origin to the origin itself. With origin (0, 0) and direction (2, 0), point (3,
    // 4) has along 3 and distance 4, while (-3, 4) has along 0 and distance 5.
    const float along = std::max(0.f, toPoint.x * unit.x + toPoint.y * unit.y);
    return Length(toPoint - unit * along);
}

// One layer alone on an opaque backdrop, so each pixel shows one texel of it.
sf::Image DrawLayerAlone(LayerComponent& layer, sf::Vector2u size, const sf::View& view) {
    sf::RenderTexture target;
    if (!target.create(size.x, size.y)) {
        return {};
    }
    target.setView(view);
    // Empty cells show this same backdrop in the 1:1 and the scaled picture, so they match each
    // other like any other colour.
    target.clear(sf::Color::Magenta);
    layer.Draw(target);
    // A render texture's contents are ready to be read only after display(), so this has to come
    // before the copy.
    target.display();
    return target.getTexture().copyToImage();
}

// Channels are 8-bit and are promoted to int before the subtraction, so a difference can go
// negative and abs sees its true size. 100 and 102 are close, 100 and 103 are not. Alpha is not
// compared.
bool CloseColours(sf::Color a, sf::Color b) {
    return std::abs(a.r - b.r) <= kChannelTolerance && std::abs(a.g - b.g) <= kChannelTolerance &&
           std::abs(a.b - b.b) <= kChannelTolerance;
}

// Whether `colour` is one the 1:1 picture has within a pixel of `point`.
bool ColourNear(const sf::Image& plain, sf::Vector2f point, sf::Color colour) {
    // Signed, so that a neighbour left of or above the picture becomes -1 and fails the bounds
    // check below. For point (0.5, 0.5) the search runs from -1 to 1 on both axes and four of the
    // nine pixels are looked at.
    const int width = static_cast<int>(plain.getSize().x);
    const int height = static_cast<int>(plain.getSize().y);
    for (int y = static_cast<int>(point.y) - 1; y <= static_cast<int>(point.y) + 1; ++y) {
        for (int x = static_cast<int>(point.x) - 1; x <= static_cast<int>(point.x) + 1; ++x) {
            if (x >= 0 && y >= 0 && x < width && y < height &&
                CloseColours(plain.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), colour)) {
                return true;
            }
        }
    }
    return false;
}

// Pixels of the scaled picture lying wholly on the field whose colour the 1:1
// picture does not have around the same place.
int StrayPixels(const sf::Image& plain, const sf::Image& scaled, const sf::View& view, std::string& first) {
    const sf::Vector2f field(kPlayAreaWidth, kPlayAreaHeight);
    sf::RenderTexture mapper;  // only maps pixels to the world through the view
    // The mapping depends on the target's size as well as on the view, so the mapper must be
    // exactly as large as the scaled picture.
    mapper.create(scaled.getSize().x, scaled.getSize().y);
    int stray = 0;
    for (unsigned y = 0; y < scaled.getSize().y; ++y) {
        for (unsigned x = 0; x < scaled.getSize().x; ++x) {
            const sf::Vector2i pixel(static_cast<int>(x), static_cast<int>(y));
            // `from` and `to` are the world positions of the pixel's top-left and bottom-right
            // corners. A pixel on a border bar, or one that straddles the field's edge, is skipped
            // because part of it shows no field.
            const sf::Vector2f from = mapper.mapPixelToCoords(pixel, view);
            const sf::Vector2f to = mapper.mapPixelToCoords(pixel + sf::Vector2i(1, 1), view);
            if (from.x < 0.f || from.y < 0.f || to.x > field.x || to.y > field.y) {
                continue;
            }
            // The counter goes up only when no near colour is found, since && stops before it
            // otherwise. Its old value is 0 just once, so `first` keeps the first stray pixel in
            // row order and stays untouched when there is none.
            if (!ColourNear(plain, (from + to) / 2.f, scaled.getPixel(x, y)) && stray++ == 0) {
                first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return stray;
}

// Each test gets the arena in two forms: the live objects BuildLevel put into the game's managers,
// and `map`, a separate parse of the same file. Most checks hold one against the other. The fatal
// assertions in SetUp keep a test body from running on a half-built level.
class ShippedArena : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The display comes first because building the level loads textures. The assets and
        // settings must likewise be in the tree before Load and BuildLevel look for them.
        UsePrivateDisplay();
        tree.LinkShippedAssets();
        tree.WriteFile("config/settings.txt", SettingsWithAllPlayers());
        ASSERT_TRUE(Debug::Init());
        ASSERT_TRUE(SettingsManager::Instance()->Load()) << tree.ReadLog();
        AssetManager* assets = AssetManager::Instance();
        // The two parts are joined as they stand, so mapsPath has to end with a separator.
        mapFile = assets->mapsPath + GetParam();
        ASSERT_TRUE(World::Instance()->BuildLevel(mapFile)) << tree.ReadLog();
        // BuildLevel has read this file already; parsing it again gives the tests the raw tile
        // layers to compare with the objects it made.
        std::string text = ReadWholeFile(mapFile);
        std::string error;
        map = ParseTileMap(text.data(), error);
        ASSERT_TRUE(map) << error;
    }

    // Gives the first layer of that name, or null when there is none. The pointer leads into `map`
    // and is good only as long as `map` is.
    const TileLayer* Layer(const std::string& name) const {
        for (const TileLayer& layer : map->layers) {
            if (layer.name == name) {
                return &layer;
            }
        }
        return nullptr;
    }

    // With 40 x 40 tiles, column 2 of row 1 is the box at (80, 40), 40 wide and 40 high.
    sf::FloatRect CellBox(int column, int row) const {
        const auto w = static_cast<float>(map->tileWidth);
        const auto h = static_cast<float>(map->tileHeight);
        return {static_cast<float>(column) * w, static_cast<float>(row) * h, w, h};
    }

    // Outside the map counts as wall.
    bool IsWall(sf::Vector2f point) const {
        // Needs a map with a "Foreground" layer, as the pointer is used unchecked further down.
        const TileLayer* foreground = Layer("Foreground");
        // Tested before the conversion to int, which cuts toward zero: x = -10 would otherwise
        // land in column 0 and count as part of the map.
        if (point.x < 0.f || point.y < 0.f) {
            return true;
        }
        const int column = static_cast<int>(point.x) / map->tileWidth;
        const int row = static_cast<int>(point.y) / map->tileHeight;
        if (column >= foreground->width || row >= foreground->height) {
            return true;
        }
        // Tiles are stored row by row and 0 means an empty cell. In a layer 48 wide with 40-pixel
        // tiles, the point (130, 50) is column 3, row 1, so index 51.
        return foreground->tiles[static_cast<std::size_t>(row * foreground->width + column)] != 0;
    }

    // Every tile layer of the level, drawn the way the render pass orders them.
    sf::Image DrawTileLayers(int& layersDrawn) const {
        // The target is as large as the map in pixels and keeps its default view, so one world
        // unit is one pixel and the result can be compared with a picture drawn at the map's own
        // size.
        sf::RenderTexture target;
        const auto width = static_cast<unsigned>(map->width * map->tileWidth);
        const auto height = static_cast<unsigned>(map->height * map->tileHeight);
        if (!target.create(width, height)) {
            return {};
        }
        target.clear(sf::Color::Transparent);
        layersDrawn = 0;
        for (const auto& component : RenderManager::Instance()->renderComponents) {
            // Sprites and other components fail the cast and are passed over. The list's order is
            // kept, so a later layer covers an earlier one.
            if (const auto layer = std::dynamic_pointer_cast<LayerComponent>(component)) {
                layer->Draw(target);
                ++layersDrawn;
            }
        }
        target.display();
        return target.getTexture().copyToImage();
    }

    TempGameTree tree;
    std::string mapFile;
    // Filled by SetUp and not null in a test body, since SetUp ends with a fatal assertion on it.
    std::unique_ptr<TileMap> map;
};

TEST_P(ShippedArena, LoadsWithEveryPlayerAndAtLeastSixSpawners) {
    EXPECT_EQ(SettingsManager::Instance()->players, static_cast<unsigned>(kPlayers));
    std::set<int> ids;
    for (const auto& player : GameObjectManager::Instance()->players) {
        ids.insert(player->GetComponent<PlayerController>()->playerId);
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3}));
    // The set above swallows duplicates, so the size is checked as well: ids 0, 1, 2, 3, 3 give
    // the right set but five players.
    EXPECT_EQ(GameObjectManager::Instance()->players.size(), static_cast<std::size_t>(kPlayers));
    EXPECT_GE(ObjectsTagged(ObjectTag::Spawner).size(), static_cast<std::size_t>(kMinimumSpawners));
}

TEST_P(ShippedArena, FloorCoversTheWholePlayArea) {
    // Comparing floats exactly is fine here, because whole numbers of this size have an exact
    // float value.
    EXPECT_EQ(static_cast<float>(map->width * map->tileWidth), kPlayAreaWidth);
    EXPECT_EQ(static_cast<float>(map->height * map->tileHeight), kPlayAreaHeight);
    const TileLayer* background = Layer("Background");
    ASSERT_TRUE(background);
    // Without these two, a background smaller than the map could have a tile in each of its own
    // cells and still leave part of the map bare.
    ASSERT_EQ(background->width, map->width);
    ASSERT_EQ(background->height, map->height);
    for (std::size_t cell = 0; cell < background->tiles.size(); ++cell) {
        EXPECT_NE(background->tiles[cell], 0) << "no floor in cell " << cell;
    }
}

TEST_P(ShippedArena, BlockersCoverEveryWallCellAndNoFloorCell) {
    const TileLayer* foreground = Layer("Foreground");
    ASSERT_TRUE(foreground);
    const std::vector<sf::FloatRect> boxes = BlockerBoxes();
    ASSERT_FALSE(boxes.empty());
    for (int row = 0; row < foreground->height; ++row) {
        for (int column = 0; column < foreground->width; ++column) {
            const bool wall = foreground->tiles[static_cast<std::size_t>(row * foreground->width + column)] != 0;
            const sf::FloatRect cell = CellBox(column, row);
            // `covered` needs one box that holds the whole cell; boxes that each cover a part do
            // not add up. `touched` is set by the smallest shared area, which is already too much
            // for a floor cell.
            bool covered = false;
            bool touched = false;
            for (const sf::FloatRect& box : boxes) {
                sf::FloatRect overlap;
                // A box that merely shares an edge with the cell has no area in common with it and
                // doesn't count, so walls may stand right beside floor.
                if (box.intersects(cell, overlap) && overlap.width > 0.f && overlap.height > 0.f) {
                    touched = true;
                    // A box of 120 x 40 at the origin overlaps cell (1, 0) by the full 40 x 40 and
                    // covers it. One that ends a fraction short does not, as the comparison is
                    // exact.
                    covered = covered || (overlap.width == cell.width && overlap.height == cell.height);
                }
            }
            if (wall) {
                EXPECT_TRUE(covered) << "wall cell (" << column << ", " << row << ") is not wholly blocked";
            } else {
                EXPECT_FALSE(touched) << "floor cell (" << column << ", " << row << ") is blocked";
            }
        }
    }
}

TEST_P(ShippedArena, PlayersStartOnOpenFloorOutOfEverySpawnersFirstLine) {
    sf::Image bullet;
    ASSERT_TRUE(bullet.loadFromFile(kBulletFile));
    const float bulletRadius = static_cast<float>(bullet.getSize().x) * 0.5f;
    const float clearance = static_cast<float>(map->tileWidth);
    const auto boxes = BlockerBoxes();
    ASSERT_EQ(GameObjectManager::Instance()->players.size(), static_cast<std::size_t>(kPlayers));
    ASSERT_GE(ObjectsTagged(ObjectTag::Spawner).size(), static_cast<std::size_t>(kMinimumSpawners));
    for (const auto& player : GameObjectManager::Instance()->players) {
        const sf::FloatRect body = PlayerBox(*player);
        // The player's box grown by one tile on each side: a 40 x 40 body at (400, 300) with
        // clearance 40 becomes 120 x 120 at (360, 260).
        const sf::FloatRect surroundings(body.left - clearance, body.top - clearance, body.width + 2.f * clearance,
                                         body.height + 2.f * clearance);
        for (const sf::FloatRect& box : boxes) {
            EXPECT_FALSE(box.intersects(surroundings)) << "a player starts within a tile of a wall";
        }
        for (const auto& spawner : ObjectsTagged(ObjectTag::Spawner)) {
            // The centre of a bullet whose top-left corner is at the spawner's position, so that
            // the distance below runs from centre to centre.
            const sf::Vector2f muzzle = spawner->getPosition() + sf::Vector2f(bulletRadius, bulletRadius);
            const sf::Vector2f facing = spawner->GetComponent<SpawnerController>()->direction;
            // Two circles touch when their centres are as far apart as their radii add up to: a
            // player 40 wide and a bullet of radius 8 need more than 28. The ray has no end and
            // walls don't shorten it. Just the facing direction is tested, not the spread around
            // it.
            EXPECT_GT(DistanceToRay(Centre(body), muzzle, facing), body.width * 0.5f + bulletRadius)
                << "a player starts in the line of the spawner at (" << muzzle.x << ", " << muzzle.y << ")";
        }
    }
}

TEST_P(ShippedArena, SpawnersSitInThePlayAreaAndFaceIntoTheArena) {
    const float reach = 3.f * static_cast<float>(map->tileWidth);
    ASSERT_GE(ObjectsTagged(ObjectTag::Spawner).size(), static_cast<std::size_t>(kMinimumSpawners));
    for (const auto& spawner : ObjectsTagged(ObjectTag::Spawner)) {
        const auto controller = spawner->GetComponent<SpawnerController>();
        const sf::Vector2f at = spawner->getPosition();
        // contains() takes in the left and top edges but not the right and bottom ones, so a
        // spawner at x = 1920 fails.
        EXPECT_TRUE(sf::FloatRect(0.f, 0.f, kPlayAreaWidth, kPlayAreaHeight).contains(at));
        // The look-ahead below multiplies this direction by a distance, which is right only for a
        // vector of length 1.
        EXPECT_NEAR(Length(controller->direction), 1.f, 1e-3f);
        EXPECT_GT(controller->fullAngle, 0.f);
        EXPECT_LE(controller->fullAngle, 180.f);
        // One point is sampled, three tiles ahead (120 pixels with 40-pixel tiles). A point
        // outside the map fails too, since IsWall counts it as wall.
        const sf::Vector2f ahead = at + controller->direction * reach;
        EXPECT_FALSE(IsWall(ahead)) << "the spawner at (" << at.x << ", " << at.y << ") faces a wall";
    }
}

TEST_P(ShippedArena, PlayerPicturesAreRoundAndEachOfItsOwnColour) {
    // A distance between mean colours with channels from 0 to 255. (200, 50, 50) and (50, 50, 200)
    // are about 212 apart and pass; greys of 100 and 130 are about 52 apart and fail.
    const float clearlyDifferent = 60.f;
    std::vector<sf::Vector3f> colours;
    ASSERT_EQ(GameObjectManager::Instance()->players.size(), static_cast<std::size_t>(kPlayers));
    for (const auto& player : GameObjectManager::Instance()->players) {
        // Read back from the texture itself, so a tint or scale set on the sprite has no effect on
        // the result.
        const sf::Image picture = player->GetComponent<SpriteComponent>()->sprite->getTexture()->copyToImage();
        const sf::Vector2u size = picture.getSize();
        EXPECT_EQ(picture.getPixel(0, 0).a, 0) << "the corners lie outside the round avatar";
        EXPECT_EQ(picture.getPixel(size.x - 1, size.y - 1).a, 0);
        EXPECT_EQ(picture.getPixel(size.x / 2, size.y / 2).a, 255);
        colours.push_back(MeanColour(picture));
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Starting at i + 1 compares each pair once and no player with itself: six pairs for four
        // players.
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const sf::Vector3f d = colours[i] - colours[j];
            EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), clearlyDifferent)
                << "players " << i << " and " << j << " look alike";
        }
    }
}

TEST_P(ShippedArena, TileLayersLookAsTiledRendersThem) {
    // The reference picture comes from an external program. Where that isn't installed,
    // MissingTiled settles how the test ends.
    const std::optional<fs::path> rasterizer = FindProgram("tmxrasterizer");
    if (!rasterizer) {
        return MissingTiled("tmxrasterizer (from Tiled), which draws the reference picture,");
    }
    sf::Image expected;
    std::string why;
    ASSERT_TRUE(RasterizeWithTiled(*rasterizer, mapFile, {"Background", "Foreground"}, tree.root(), expected, why)) << why;

    int layersDrawn = 0;
    const sf::Image drawn = DrawTileLayers(layersDrawn);
    // The reference holds exactly the two layers named above, so a further layer in the level
    // would make the pictures differ for a reason the pixel count can't tell.
    EXPECT_EQ(layersDrawn, 2);
    // Fatal, because the pixel-by-pixel comparison makes sense only for pictures of equal size.
    ASSERT_EQ(drawn.getSize(), expected.getSize());
    std::string first;
    const int differing = DifferingPixels(drawn, expected, kChannelTolerance, first);
    EXPECT_EQ(differing, 0) << "first difference at " << first;
}

// Scaled to a window manager's client area (1918 x 1055) and to a common
// laptop screen, pixel centres fall on tile seams: each pixel must still show
// a texel of its own place, not of the tile beside it in the tileset.
TEST_P(ShippedArena, ScaledTileLayersShowOnlyColoursOfTheirOwnPlace) {
    const sf::View oneToOne(sf::FloatRect(0.f, 0.f, kPlayAreaWidth, kPlayAreaHeight));
    const sf::Vector2u fullSize(static_cast<unsigned>(kPlayAreaWidth), static_cast<unsigned>(kPlayAreaHeight));
    int layersChecked = 0;
    for (const auto& component : RenderManager::Instance()->renderComponents) {
        const auto layer = std::dynamic_pointer_cast<LayerComponent>(component);
        if (!layer) {
            continue;
        }
        ++layersChecked;
        // The layer's own 1:1 picture serves as the reference for both window sizes, so this test
        // needs no outside program.
        const sf::Image plain = DrawLayerAlone(*layer, fullSize, oneToOne);
        for (const sf::Vector2u window : {sf::Vector2u(1918, 1055), sf::Vector2u(1366, 768)}) {
            SCOPED_TRACE("layer " + std::to_string(layersChecked) + " in " + std::to_string(window.x) + " x " +
                         std::to_string(window.y));
            // The same view draws the layer and maps its pixels back to the field. With two
            // different views the colours would be looked up in the wrong places.
            const sf::View fitted = LetterboxView(window, {kPlayAreaWidth, kPlayAreaHeight});
            std::string first;
            EXPECT_EQ(StrayPixels(plain, DrawLayerAlone(*layer, window, fitted), fitted, first), 0)
                << "first at " << first;
        }
    }
    // Guards against a pass in which no layer was found and nothing was compared.
    EXPECT_EQ(layersChecked, 2);
}

// A round's first second, with every turret firing in its first frame: no
// player may be where the opening volleys fly.
class ArenaOpening : public ::testing::TestWithParam<std::string> {};

TEST_P(ArenaOpening, NoPlayerIsHitInTheFirstSecondThoughEveryTurretFiresAtOnce) {
    UsePrivateDisplay();
    TestGame::Options options = FourPlayerArena();
    options.map = GetParam();
    TestGame test(options);
    const auto spawners = ObjectsTagged(ObjectTag::Spawner);
    ASSERT_GE(spawners.size(), static_cast<std::size_t>(kMinimumSpawners));
    for (const auto& spawner : spawners) {
        const auto controller = spawner->GetComponent<SpawnerController>();
        // A timer at its full interval makes the shot due in the next frame. It has to be set
        // before the first Frame; the count of flying bullets then confirms it worked.
        controller->fireTimer = controller->fireInterval;
    }
    test.Frame();
    const auto& bullets = GameObjectManager::Instance()->bullets;
    // The list may hold bullets that are not in flight, so its size says nothing about the shots
    // fired.
    const auto flying = std::count_if(bullets.begin(), bullets.end(), [](const auto& b) { return b->active; });
    EXPECT_GE(flying, static_cast<long>(spawners.size())) << "every turret fires in the first frame";
    const int framesInASecond = static_cast<int>(1.f / TestGame::kFrameSeconds);
    // Starts at 1 because the firing frame above is already the first of the second.
    for (int frame = 1; frame < framesInASecond; ++frame) {
        test.Frame();
    }
    const auto& players = GameObjectManager::Instance()->players;
    ASSERT_EQ(players.size(), static_cast<std::size_t>(kPlayers));
    for (const auto& player : players) {
        EXPECT_TRUE(player->active) << "player " << player->GetComponent<PlayerController>()->playerId + 1
                                    << " is hit in the first second";
    }
}

// Each arena is told apart in the chooser by its name and looks its own.
TEST(ShippedArenas, EachHasANameAndATilesetOfItsOwn) {
    std::set<std::string> names;
    std::set<std::string> tilesets;
    for (const std::string& arena : kArenas) {
        SCOPED_TRACE(arena);
        // Read straight from the source tree and only parsed: this test builds no level and so
        // needs no display.
        std::string text = ReadWholeFile(fs::path(TANDREL_SOURCE_DIR) / "assets" / "Maps" / arena);
        std::string error;
        const auto map = ParseTileMap(text.data(), error);
        ASSERT_TRUE(map) << error;
        const auto name = std::find_if(map->properties.begin(), map->properties.end(),
                                       [](const MapProperty& p) { return p.name == "name"; });
        ASSERT_NE(name, map->properties.end());
        EXPECT_FALSE(name->value.empty());
        // insert() reports false in `second` when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(name->value).second) << "two arenas are called " << name->value;
        // Fatal, as front() on an empty list is undefined; one tileset also means one image stands
        // for the arena's look.
        ASSERT_EQ(map->tilesets.size(), 1u);
        EXPECT_TRUE(tilesets.insert(map->tilesets.front().imageSource).second);
        EXPECT_EQ(map->width * map->tileWidth, static_cast<int>(kPlayAreaWidth));
        EXPECT_EQ(map->tileWidth, 40);
    }
}

std::string ArenaName(const ::testing::TestParamInfo<std::string>& info) {
    // Test names may not contain a dot, so the extension goes: "hall.tmx" becomes "hall". A name
    // without a dot is kept whole.
    return info.param.substr(0, info.param.find('.'));
}

// Both suites take their arenas from kArenas, so a map added there goes through all these tests
// with no other change.
INSTANTIATE_TEST_SUITE_P(EveryArena, ShippedArena, ::testing::ValuesIn(kArenas), ArenaName);
INSTANTIATE_TEST_SUITE_P(EveryArena, ArenaOpening, ::testing::ValuesIn(kArenas), ArenaName);

}  // namespace

