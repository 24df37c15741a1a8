/*
 * Builds a playable level from a parsed map, stopping at the first fault, with false passed up
 * through the calls and what was already made left in place. Build checks the map's tile size and
 * tileset names, then loads and registers the tileset images, since the layers look their textures
 * up by tileset name, and makes the layers and objects through the factory. Tileset images and
 * object textures share one route, LoadPicture, which keeps a cache and a pixel count for the
 * build. BuildTileSprites stands outside the class, takes the texture registry as an argument and
 * hands its error text back instead of logging it.
 */
#include "world/LevelBuilder.h"

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <unordered_set>

#include "assets/AssetManager.h"
#include "assets/AssetPath.h"
#include "assets/ImageFile.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "objects/ObjectTag.h"
#include "world/GameObjectFactory.h"

namespace {

const float kPlayerSpeed = 500.f;
// Inclusive upper end for Fullangle; 360 itself is accepted.
const float kMaxFullAngle = 360.f;
const float kOpaque = 255.f;
const float kQuarterTurn = 90.f;

// Returns false so that a bool method can log and leave in one statement; the methods that return
// a texture call it and then return null themselves.
bool Fail(const std::string& message) {
    Debug::Log<AssetManager>(message, LogLevel::Error);
    return false;
}

sf::Vector2f SizeOf(const sf::Texture& texture) {
    return {static_cast<float>(texture.getSize().x), static_cast<float>(texture.getSize().y)};
}

std::string Describe(const MapObject& object) {
    return "object \"" + object.name + "\" at (" + std::to_string(object.x) + ", " + std::to_string(object.y) + ")";
}

// The count serves twice: it is the players' draw layer, and it is part of the offset that lifts
// foregrounds above them.
int CountBackgrounds(const TileMap& map) {
    int backgrounds = 0;
    for (const TileLayer& layer : map.layers) {
        backgrounds += layer.name == "Background" ? 1 : 0;
    }
    return backgrounds;
}

bool OnlyBlanksFrom(const std::string& text, std::size_t from) {
    return text.find_first_not_of(" \t\r\n", from) == std::string::npos;
}

// std::stoi / std::stof reading of the whole text (blanks around it aside);
// false when it is not a number in range, or has more after the number:
// "7abc" is not 7, nor "1e309" 1.
bool ParseNumber(const std::string& text, int& value) {
    // std::stoi throws invalid_argument for text without a number and out_of_range for one too
    // large, both of them logic_errors. Text such as "7abc" has already put 7 into value when
    // false comes back, so a caller must not use value after a failure.
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return OnlyBlanksFrom(text, used);
    } catch (const std::logic_error&) {
        return false;
    }
}

bool ParseNumber(const std::string& text, float& value) {
    try {
        std::size_t used = 0;
        value = std::stof(text, &used);
        // std::stof reads "inf" and "nan" as numbers, so the finite test is what turns them away.
        return std::isfinite(value) && OnlyBlanksFrom(text, used);
    } catch (const std::logic_error&) {
        return false;
    }
}

// The tileset whose range holds gid: the one starting nearest at or below it,
// in whatever order the map lists them (of two starting alike, the later);
// null if none does.
const Tileset* TilesetOf(int gid, const TileMap& map) {
    // Only the start of a range is compared: with tilesets starting at 1 and 65, gid 70 picks the
    // second, and so does gid 5000. The caller has to check that the tile lies within the
    // tileset's image.
    const Tileset* chosen = nullptr;
    for (const Tileset& tileset : map.tilesets) {
        if (tileset.firstGid <= gid && (!chosen || tileset.firstGid >= chosen->firstGid)) {
            chosen = &tileset;
        }
    }
    return chosen;
}

// Tiles of `tileSize` that fit in `imageSize` after the margin, `spacing` apart.
int TilesAlong(unsigned int imageSize, int tileSize, int margin, int spacing) {
    // The last tile needs no gap after it, so one spacing is added to the room before dividing by
    // tile plus spacing. An image 69 wide with tiles of 32, margin 1 and spacing 2 gives 70 / 34,
    // which is 2 tiles. A margin larger than the image makes the room negative, hence the signed
    // wide type and the zero below.
    const long long room = static_cast<long long>(imageSize) - margin + spacing;
    return room < tileSize ? 0 : static_cast<int>(room / (static_cast<long long>(tileSize) + spacing));
}

// Six hex digits, as Tiled writes a colour (a leading '#' allowed).
bool ParseColour(std::string text, sf::Color& colour) {
    if (!text.empty() && text.front() == '#') {
        text.erase(0, 1);
    }
    const std::size_t kDigits = 6;
    // Checking the characters first keeps out the signs, blanks and "0x" that strtoul would
    // accept, so the conversion below cannot fail. On false, colour is left as it was.
    if (text.size() != kDigits || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    // Red is the highest byte: "#FF8000" becomes 255, 128, 0.
    colour = sf::Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

// The tile shown turned the way Tiled turns it: the axes swapped first for a
// diagonal flip, then mirrored. Like Tiled, the turned tile keeps its
// bottom-left corner on the cell's, so a tile that is not square and swaps its
// axes stands taller or wider than its cell.
void Turn(sf::Sprite& sprite, std::uint8_t flips, sf::Vector2f cell, sf::Vector2f tileSize) {
    const float mirrorX = flips & TileFlip::Horizontal ? -1.f : 1.f;
    const float mirrorY = flips & TileFlip::Vertical ? -1.f : 1.f;
    const bool swapped = flips & TileFlip::Diagonal;
    const sf::Vector2f shown = swapped ? sf::Vector2f(tileSize.y, tileSize.x) : tileSize;
    // With the origin at the tile's middle, turning and mirroring leave the middle in place, so
    // the position below is that of the middle and not of a corner.
    sprite.setOrigin(tileSize * 0.5f);
    // A 32 x 64 tile with swapped axes shows as 64 x 32. In a cell at (0, 0) its middle goes to
    // (32, 48), so it covers x 0 to 64 and y 32 to 64, and its bottom-left corner stays at (0,
    // 64).
    sprite.setPosition(cell.x + shown.x * 0.5f, cell.y + tileSize.y - shown.y * 0.5f);
    if (swapped) {
        // Swapping the axes and then mirroring is a quarter turn after the mirror the other way round.
        sprite.setRotation(kQuarterTurn);
        // SFML scales before it rotates: an offset (x, y) from the middle becomes (mirrorY * x,
        // -mirrorX * y), and the quarter turn makes that (mirrorX * y, mirrorY * x), which is the
        // swap followed by the mirrors.
        sprite.setScale(mirrorY, -mirrorX);
    } else {
        sprite.setScale(mirrorX, mirrorY);
    }
}

// Column and row, both counted from 0: in a layer 10 wide, cell 23 is (3, 2).
std::string CellOf(const TileLayer& layer, std::size_t cell) {
    const auto width = static_cast<std::size_t>(layer.width);
    return "(" + std::to_string(cell % width) + ", " + std::to_string(cell / width) + ")";
}

}  // namespace

// Both are kept by reference, so they must outlive the builder.
LevelBuilder::LevelBuilder(AssetManager& assets, GameObjectFactory& factory) : assets(assets), factory(factory) {}

bool LevelBuilder::Build(const TileMap& map) {
    // Backgrounds are drawn first, then the players, then the foregrounds.
    const int backgrounds = CountBackgrounds(map);
    // The cache, the pixel count and the claimed player IDs belong to one map, so each build
    // starts them afresh.
    pictures.clear();
    picturePixels = 0;
    players.clear();
    // The order matters: LoadTilesets measures images against a tile size that must be positive,
    // and LoadLayers needs the textures it registers. The && chain skips the remaining steps after
    // a failure.
    return CheckTileSize(map) && CheckTilesetNames(map) && LoadTilesets(map) && LoadLayers(map, backgrounds) &&
           LoadObjects(map, backgrounds);
}

bool LevelBuilder::CheckTileSize(const TileMap& map) {
    if (map.tileWidth <= 0 || map.tileHeight <= 0) {
        return Fail("The map's tile size must be positive, got " + std::to_string(map.tileWidth) + " x " +
                    std::to_string(map.tileHeight));
    }
    return true;
}

bool LevelBuilder::CheckTilesetNames(const TileMap& map) {
    // The image is registered under the tileset's name, so a second tileset
    // of that name would take the first one's place.
    std::unordered_set<std::string> names;
    for (const Tileset& tileset : map.tilesets) {
        if (!names.insert(tileset.name).second) {
            return Fail("The map has two tilesets named \"" + tileset.name + "\"; give each its own name");
        }
    }
    return true;
}

bool LevelBuilder::LoadTilesets(const TileMap& map) {
    for (const Tileset& tileset : map.tilesets) {
        Debug::Log<AssetManager>("Loading tileset: " + tileset.name + ", filename: " + tileset.imageSource +
                                     ", tile size: " + std::to_string(tileset.tileWidth) + ", " +
                                     std::to_string(tileset.tileHeight),
                                 LogLevel::Info);
        // Gid 0 marks an empty cell, so no tileset may claim it.
        if (tileset.firstGid < 1) {
            return Fail("Tileset \"" + tileset.name + "\" has firstgid " + std::to_string(tileset.firstGid) +
                        "; tile numbers start at 1");
        }
        const auto texture = LoadTilesetImage(tileset);
        if (!texture) {
            return false;
        }
        // Tiles are cut at the map's tile size; the tileset's own size goes no further than the
        // log line above. At least one whole tile must fit both ways.
        if (TilesAlong(texture->getSize().x, map.tileWidth, tileset.margin, tileset.spacing) == 0 ||
            TilesAlong(texture->getSize().y, map.tileHeight, tileset.margin, tileset.spacing) == 0) {
            return Fail("Tileset \"" + tileset.name + "\" has an image smaller than one " +
                        std::to_string(map.tileWidth) + " x " + std::to_string(map.tileHeight) + " tile");
        }
        assets.RegisterTexture(tileset.name, texture);
    }
    return true;
}

std::shared_ptr<sf::Texture> LevelBuilder::LoadTilesetImage(const Tileset& tileset) {
    std::string file = tileset.imageFile;
    // An imageFile already set is used as it stands; otherwise imageSource is resolved starting
    // from the maps directory.
    if (file.empty() && !ResolveAssetPath(assets.assetsPath, assets.mapsPath, tileset.imageSource, file)) {
        Fail("Tileset \"" + tileset.name + "\" names an image outside the assets directory: " + tileset.imageSource);
        return nullptr;
    }
    sf::Color colour;
    // The parsed colour is dropped here. The check is needed because LoadPicture takes text it
    // can't parse to mean no transparent colour, and would load the picture unmasked without a
    // word.
    if (!tileset.transparentColour.empty() && !ParseColour(tileset.transparentColour, colour)) {
        Fail("Tileset \"" + tileset.name + "\" has a transparent colour that is not six hex digits: " +
             tileset.transparentColour);
        return nullptr;
    }
    const std::string shown = tileset.imageFile.empty() ? assets.mapsPath + tileset.imageSource : file;
    return LoadPicture(file, shown, tileset.transparentColour);
}

std::shared_ptr<sf::Texture> LevelBuilder::LoadPicture(const std::string& file, const std::string& shown,
                                                      const std::string& transparent) {
    // The colour is part of the key because masking changes the pixels: one file asked for with
    // two colours gives two textures, each counted against the budget.
    const std::string key = file + "\n" + transparent;
    if (const auto loaded = pictures.find(key); loaded != pictures.end()) {
        return loaded->second;
    }
    const std::string failure = "Couldn't load texture at: " + shown;
    ImageFile picture;
    std::string why;
    if (!picture.Open(file, why)) {
        Fail(failure + why);
        return nullptr;
    }
    const sf::Vector2u size = picture.Size();
    const unsigned long long pixels = static_cast<unsigned long long>(size.x) * size.y;
    // The size is tested before decoding, so an oversized picture is refused before its pixels are
    // unpacked. The subtraction can't wrap, because picturePixels grows only by amounts that
    // passed this test. With 4096 x 2048 already held, another of that size just fits, and one a
    // row taller is refused.
    if (pixels > kMaxLevelPixels - picturePixels) {
        Fail(failure + ": its " + std::to_string(size.x) + " x " + std::to_string(size.y) +
             " pixels take the level's pictures past " + std::to_string(kMaxLevelPixels) + " pixels");
        return nullptr;
    }
    sf::Image image;
    if (!picture.Decode(image)) {
        Fail(failure);
        return nullptr;
    }
    sf::Color colour;
    // Empty text fails to parse, so a picture without a transparent colour passes through
    // unchanged.
    if (ParseColour(transparent, colour)) {
        image.createMaskFromColor(colour);
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromImage(image)) {
        Fail(failure);
        return nullptr;
    }
    // Counted and cached only once the texture exists, so a picture that failed takes nothing from
    // the budget.
    picturePixels += pixels;
    pictures[key] = texture;
    return texture;
}

bool LevelBuilder::LoadLayers(const TileMap& map, int backgrounds) {
    const int groups = static_cast<int>(map.objectGroups.size());
    for (std::size_t i = 0; i < map.layers.size(); ++i) {
        const TileLayer& layer = map.layers[i];
        Debug::Log<AssetManager>("Loading layer: " + layer.name + " with width: " + std::to_string(layer.width) +
                                     " and height: " + std::to_string(layer.height),
                                 LogLevel::Info);
        const int index = static_cast<int>(i);
        // A layer of another name keeps the plain Level tag and goes to the factory all the same.
        // Its tiles are still cut first, so a bad tile in it stops the build too.
        int tags = ObjectTag::Level;
        int drawLayer = 0;
        if (layer.name == "Foreground") {
            tags |= ObjectTag::Foreground;
            // With layers Background, Background, Foreground and one object group, the backgrounds
            // get 0 and 1, the players 2, and the foreground 2 + 2 + 1 = 5.
            drawLayer = index + backgrounds + groups;
        } else if (layer.name == "Background") {
            tags |= ObjectTag::Background;
            drawLayer = index;
        }
        std::vector<std::shared_ptr<sf::Sprite>> tileSprites;
        std::string error;
        if (!BuildTileSprites(layer, map, assets.textures, tileSprites, error)) {
            return Fail(error);
        }
        factory.CreateLayer(tags, std::move(tileSprites), drawLayer);
    }
    return true;
}

bool LevelBuilder::LoadObjects(const TileMap& map, int playerLayer) {
    // The number runs on across all groups, so objects sharing a name get different texture keys.
    textureCount = 0;
    for (const ObjectGroup& group : map.objectGroups) {
        for (const MapObject& object : group.objects) {
            ObjectValues values;
            if (!ReadObjectValues(object, values) || !CreateObject(object, values, playerLayer)) {
                return false;
            }
        }
    }
    return true;
}

bool LevelBuilder::ReadObjectValues(const MapObject& object, ObjectValues& values) {
    // Properties may come in any order; if one is repeated the later value wins, unknown names are
    // passed over, and those absent keep the defaults of ObjectValues.
    for (const MapProperty& property : object.properties) {
        const auto notANumber = [&] {
            return Fail("The " + Describe(object) + " has a property " + property.name +
                        " that is not a number in range: \"" + property.value + "\"");
        };
        if (property.name == "PlayerID") {
            if (!ParseNumber(property.value, values.playerId)) return notANumber();
        } else if (property.name == "FacingX") {
            if (!ParseNumber(property.value, values.facing.x)) return notANumber();
        } else if (property.name == "FacingY") {
            if (!ParseNumber(property.value, values.facing.y)) return notANumber();
        } else if (property.name == "Fullangle") {
            // ParseNumber has already refused "nan", which would slip through the range test below
            // because both comparisons would be false.
            if (!ParseNumber(property.value, values.fullAngle)) return notANumber();
            // The firing patterns turn by fractions of it and draw whole degrees below it.
            if (values.fullAngle < 0.f || values.fullAngle > kMaxFullAngle) {
                return Fail("The " + Describe(object) + " has a Fullangle outside 0 to 360: \"" + property.value +
                            "\"");
            }
        } else if (property.name == "Texture") {
            if (!LoadObjectTexture(object, property.value, values)) return false;
        }
    }
    return true;
}

bool LevelBuilder::LoadObjectTexture(const MapObject& object, const std::string& value, ObjectValues& values) {
    std::string file;
    if (!ResolveAssetPath(assets.assetsPath, assets.assetsPath, value, file)) {
        return Fail("The " + Describe(object) + " names a texture outside the assets directory: " + value);
    }
    const auto texture = LoadPicture(file, assets.assetsPath + value, "");
    if (!texture) {
        return false;
    }
    const std::string key = object.name + std::to_string(textureCount++);
    // The object takes its size from the picture in pixels, not from the width and height in the
    // map.
    values.size = SizeOf(*texture);
    assets.RegisterTexture(key, texture);
    values.sprite = assets.RegisterSprite(key);
    return true;
}

bool LevelBuilder::CreateObject(const MapObject& object, const ObjectValues& values, int playerLayer) {
    const sf::Vector2f position(static_cast<float>(object.x), static_cast<float>(object.y));
    if (object.type == "Player") {
        // -1 is the default in ObjectValues, so a map that writes -1 is treated like one that
        // leaves the ID out.
        if (values.playerId == -1) {
            return Fail("Player ID not set for player!");
        }
        // Claimed before the player count is looked at, so a duplicate ID is an error even when
        // that player would sit this round out.
        if (!ClaimPlayerId(object, values.playerId)) {
            return false;
        }
        // With two players set, IDs 0 and 1 are made and ID 2 is skipped without an error. The
        // cast turns other negative IDs into huge numbers, which are skipped as well.
        if (static_cast<unsigned int>(values.playerId) >= SettingsManager::Instance()->players) {
            return true;
        }
        if (!values.sprite) {
            return Fail("The player " + Describe(object) + " has no Texture property");
        }
        // The player gets its own copy of the sprite, so moving it leaves the registered one
        // alone; both show the same texture.
        factory.CreatePlayer(position, values.size, values.playerId, kPlayerSpeed, playerLayer,
                             std::make_shared<sf::Sprite>(*values.sprite));
    } else if (object.type == "Blocker") {
        factory.CreateBlocker(position, {static_cast<float>(object.width), static_cast<float>(object.height)});
    } else if (object.type == "Spawner") {
        factory.CreateSpawner(position, values.facing, values.fullAngle);
    }
    // An object of another type makes nothing and is not an error.
    return true;
}

// Two players of one ID would be two avatars on one set of keys.
bool LevelBuilder::ClaimPlayerId(const MapObject& object, int playerId) {
    // emplace leaves an existing entry untouched, so on a clash claimed still describes the first
    // player, which the message names.
    const auto [claimed, fresh] = players.emplace(playerId, Describe(object));
    if (!fresh) {
        return Fail("The player " + Describe(object) + " has PlayerID " + std::to_string(playerId) +
                    ", as has the player " + claimed->second + "; each player needs an ID of its own");
    }
    return true;
}

bool BuildTileSprites(const TileLayer& layer, const TileMap& map, const TextureRegistry& textures,
                      std::vector<std::shared_ptr<sf::Sprite>>& sprites, std::string& error) {
    const int tileWidth = map.tileWidth;
    const int tileHeight = map.tileHeight;
    const sf::Vector2f tileSize(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    // Opacity 0.5 gives 127.5, rounded to 128.
    const auto alpha = static_cast<sf::Uint8>(std::lround(layer.opacity * kOpaque));
    for (std::size_t cell = 0; cell < layer.tiles.size(); ++cell) {
        const int gid = layer.tiles[cell];
        if (gid == 0) {
            continue;
        }
        const Tileset* tileset = TilesetOf(gid, map);
        if (!tileset) {
            error = "Layer \"" + layer.name + "\" uses tile " + std::to_string(gid) + ", which belongs to no tileset";
            return false;
        }
        // at() throws for an unregistered name; during a build LoadTilesets has already registered
        // each tileset.
        const sf::Texture& texture = *textures.at(tileset->name);
        const int columns = TilesAlong(texture.getSize().x, tileWidth, tileset->margin, tileset->spacing);
        const int rows = TilesAlong(texture.getSize().y, tileHeight, tileset->margin, tileset->spacing);
        const long long local = static_cast<long long>(gid) - tileset->firstGid;
        // Local numbers start at 0, so 8 columns and 4 rows allow 0 to 31. This test also keeps a
        // column count of 0 from reaching the divisions below.
        if (local >= static_cast<long long>(columns) * rows) {
            error = "Layer \"" + layer.name + "\" cell " + CellOf(layer, cell) + " uses tile " + std::to_string(gid) +
                    ", past the last of tileset \"" + tileset->name + "\" (" +
                    std::to_string(static_cast<long long>(columns) * rows) + " tiles)";
            return false;
        }
        const int column = static_cast<int>(cell % static_cast<std::size_t>(layer.width));
        const int row = static_cast<int>(cell / static_cast<std::size_t>(layer.width));
        // Inside the image, so within int.
        const auto left = static_cast<int>(tileset->margin + (static_cast<long long>(tileWidth) + tileset->spacing) *
                                                                 (local % columns));
        const auto top = static_cast<int>(tileset->margin + (static_cast<long long>(tileHeight) + tileset->spacing) *
                                                                (local / columns));
        const sf::Vector2f place(static_cast<float>(column) * tileSize.x, static_cast<float>(row) * tileSize.y);

        auto sprite = std::make_shared<sf::Sprite>();
        // An SFML sprite holds just a pointer to its texture, so the registry must keep the
        // texture for as long as the sprite is drawn.
        sprite->setTexture(texture);
        sprite->setTextureRect({left, top, tileWidth, tileHeight});
        sprite->setPosition(place);
        // An empty list means that no cell is turned; otherwise it is indexed like tiles and must
        // be as long.
        const std::uint8_t flips = layer.flips.empty() ? 0 : layer.flips[cell];
        if (flips != 0) {
            // Replaces the position set above, since a turned sprite is placed by its middle.
            Turn(*sprite, flips, place, tileSize);
        }
        if (layer.opacity < 1.f) {
            // White leaves the tile's own colours alone, so only its alpha is scaled.
            sprite->setColor(sf::Color(255, 255, 255, alpha));
        }
        sprites.push_back(std::move(sprite));
    }
    return true;
}
