#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/TileMap.h"

class AssetManager;
class GameObjectFactory;

using TextureRegistry = std::unordered_map<std::string, std::shared_ptr<sf::Texture>>;

// Turns a parsed map into the level: tileset images and object textures are
// loaded into the AssetManager's registries (which own them for the run), tile
// layers, players, blockers and spawners are made through the factory. Logs on
// behalf of the AssetManager, whose LoadMap is its one user.
class LevelBuilder {
public:
    LevelBuilder(AssetManager& assets, GameObjectFactory& factory);

    // False, with one error in the log, at the first thing the map asks for
    // that cannot be built; what was built before stays.
    bool Build(const TileMap& map);

private:
    // What one map object asks for, gathered from its properties.
    struct ObjectValues {
        int playerId = -1;
        sf::Vector2f size;
        sf::Vector2f facing;
        float fullAngle = 0.f;
        std::shared_ptr<sf::Sprite> sprite;
    };

    bool CheckTileSize(const TileMap& map);
    bool CheckTilesetNames(const TileMap& map);
    bool LoadTilesets(const TileMap& map);
    // The tileset's image with its transparent colour cleared; null after logging why not.
    std::shared_ptr<sf::Texture> LoadTilesetImage(const Tileset& tileset);
    // The picture at `file` (shown in messages as `shown`), with `transparent`
    // cleared when not empty. Loaded once however often the map names it, and
    // counted once against the level's picture budget; null after logging why not.
    std::shared_ptr<sf::Texture> LoadPicture(const std::string& file, const std::string& shown,
                                             const std::string& transparent);
    bool LoadLayers(const TileMap& map, int backgrounds);
    bool LoadObjects(const TileMap& map, int playerLayer);
    bool ReadObjectValues(const MapObject& object, ObjectValues& values);
    bool LoadObjectTexture(const MapObject& object, const std::string& value, ObjectValues& values);
    bool CreateObject(const MapObject& object, const ObjectValues& values, int playerLayer);
    bool ClaimPlayerId(const MapObject& object, int playerId);

    AssetManager& assets;
    GameObjectFactory& factory;
    int textureCount = 0;
    // By file and transparent colour.
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> pictures;
    unsigned long long picturePixels = 0;
    // The player objects by PlayerID, to refuse a second one on the same keys.
    std::unordered_map<int, std::string> players;
};

// What the level's pictures (tileset images and object textures, each file
// counted once) may hold together: 4096 x 4096 pixels, 64 MiB decoded, eight
// times the 1920 x 1080 arena. The shipped level uses a small part of it.
const unsigned long long kMaxLevelPixels = 1ull << 24;

// Cuts a tile layer into one sprite per non-empty cell, in cell order, each
// showing its tile (found past the tileset's margin and spacing, turned by the
// cell's flips, as strong as the layer's opacity) at the cell's place in the
// world. Every tileset's image must be registered under the tileset's name, at
// least one map tile wide, and the map's tile size positive. False, with
// `error` set, when a cell names no tileset or a tile past its tileset's last.
bool BuildTileSprites(const TileLayer& layer, const TileMap& map, const TextureRegistry& textures,
                      std::vector<std::shared_ptr<sf::Sprite>>& sprites, std::string& error);
