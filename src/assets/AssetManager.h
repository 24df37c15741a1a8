#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Game;

// Owner of every loaded texture and sprite, by name, for the whole run. At
// start-up it fills the bullet pool and reads the map, which the LevelBuilder
// turns into the level.
// Sprites point at their textures, so a texture replaced under its name is
// kept alive rather than destroyed.
class AssetManager {
public:
    static AssetManager* Instance();

    bool Init(Game* owningGame);
    bool LoadAssets();
    // Reads a Tiled map and the tileset files it names, and has the
    // LevelBuilder build the level from it; false, with one error in the log,
    // when the map cannot be used.
    bool LoadMap(const std::string& path);

    std::string assetsPath = "../assets/";
    std::string mapsPath = assetsPath + "Maps/";
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> sprites;
    Game* game = nullptr;

    // Stores `texture` under `key`; a texture it replaces stays alive, since
    // sprites may still show it.
    void RegisterTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);
    // A new sprite under `key`, showing the whole texture registered under `key`.
    std::shared_ptr<sf::Sprite> RegisterSprite(const std::string& key);

private:
    AssetManager();
    void CreateBulletPool();
    bool Fail(const std::string& message);
    bool ReadAndBuildMap(const std::string& path);

    std::vector<std::shared_ptr<sf::Texture>> replacedTextures;
};
