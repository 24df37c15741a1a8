#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/TileMap.h"

class Game;
class GameObjectFactory;

// Owner of every loaded texture and sprite, by name, for the whole run. At
// start-up it fills the bullet pool and builds the level from the map.
// Sprites point at their textures, so a texture replaced under its name is
// kept alive rather than destroyed.
class AssetManager {
public:
    static AssetManager* Instance();

    bool Init(Game* owningGame);
    bool LoadAssets();
    // Builds the level from a Tiled map; false, with one error in the log,
    // when the map cannot be used.
    bool LoadMap(const std::string& path);

    std::string assetsPath = "../assets/";
    std::string mapsPath = assetsPath + "Maps/";
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> sprites;
    // Short sounds of play, by name ("Hit", "Shot").
    std::unordered_map<std::string, std::shared_ptr<sf::SoundBuffer>> sounds;
    // The one text face; empty when its file is missing, and then no text is drawn.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::shared_ptr<sf::Font> font;
    Game* game = nullptr;

private:
    AssetManager();
    void RegisterTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);
    std::shared_ptr<sf::Sprite> RegisterSprite(const std::string& key);
    void CreateBulletPool();
    void LoadSounds();
    void LoadFont();
    void CreateHitBursts();
    bool Fail(const std::string& message);
    bool CheckTileSize(const TileMap& map);
    bool LoadTilesets(const TileMap& map);
    bool LoadLayers(const TileMap& map, int backgrounds, GameObjectFactory& factory);
    bool LoadObjects(const TileMap& map, int playerLayer, GameObjectFactory& factory);
    bool LoadObject(const MapObject& object, int& textureCount, int playerLayer, GameObjectFactory& factory);

    std::vector<std::shared_ptr<sf::Texture>> replacedTextures;
};
