#include "assets/AssetManager.h"

#include <new>

#include "assets/LevelBuilder.h"
#include "assets/MapFile.h"
#include "assets/TileMapReader.h"
#include "core/Debug.h"
#include "objects/GameObjectFactory.h"

namespace {

const int kPoolSize = 2000;
const sf::Vector2f kPlayArea(1920.f, 1080.f);
const char* const kBulletKey = "Bullet";
const char* const kBulletFile = "Projectile/projectile.png";
const char* const kLevelFile = "topdowntest01.tmx";
// Far beyond any arena saved by Tiled (the shipped one is a few kilobytes).
const std::size_t kMaxMapFileBytes = std::size_t(64) << 20;

sf::Vector2f SizeOf(const sf::Texture& texture) {
    return {static_cast<float>(texture.getSize().x), static_cast<float>(texture.getSize().y)};
}

}  // namespace

AssetManager* AssetManager::Instance() {
    static AssetManager instance;
    return &instance;
}

AssetManager::AssetManager() {
    Debug::Log<AssetManager>("Constructed", LogLevel::Info);
}

bool AssetManager::Init(Game* owningGame) {
    Debug::Log<AssetManager>("Initializing", LogLevel::Info);
    game = owningGame;
    return LoadAssets();
}

bool AssetManager::LoadAssets() {
    CreateBulletPool();
    return LoadMap(mapsPath + kLevelFile);
}

void AssetManager::RegisterTexture(const std::string& key, std::shared_ptr<sf::Texture> texture) {
    auto& slot = textures[key];
    if (slot) {
        replacedTextures.push_back(slot);
    }
    slot = std::move(texture);
}

std::shared_ptr<sf::Sprite> AssetManager::RegisterSprite(const std::string& key) {
    auto sprite = std::make_shared<sf::Sprite>();
    sprites[key] = sprite;
    sprite->setTexture(*textures.at(key));
    return sprite;
}

void AssetManager::CreateBulletPool() {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(kBulletKey, texture);
    texture->loadFromFile(assetsPath + kBulletFile);
    const auto& bulletSprite = *RegisterSprite(kBulletKey);
    const sf::Vector2f size = SizeOf(*texture);
    GameObjectFactory factory;
    for (int i = 0; i < kPoolSize; ++i) {
        factory.CreateBullet(size, kPlayArea, std::make_shared<sf::Sprite>(bulletSprite));
    }
}

bool AssetManager::Fail(const std::string& message) {
    Debug::Log<AssetManager>(message, LogLevel::Error);
    return false;
}

bool AssetManager::LoadMap(const std::string& path) {
    // A map is data from outside: whatever it asks for, running out of memory
    // is one error line, not the end of the program.
    try {
        return ReadAndBuildMap(path);
    } catch (const std::bad_alloc&) {
        return Fail("Couldn't load map " + path + ": there is not enough memory for it");
    }
}

bool AssetManager::ReadAndBuildMap(const std::string& path) {
    std::vector<char> text;
    const TextFile read = ReadTextFile(path, kMaxMapFileBytes, text);
    if (read == TextFile::Unopened) {
        return Fail("Couldn't load map at: " + mapsPath);
    }
    if (read == TextFile::TooLarge) {
        return Fail("Couldn't read map " + path + ": the file is larger than " + std::to_string(kMaxMapFileBytes) +
                    " bytes");
    }
    std::string error;
    const std::unique_ptr<TileMap> map = ParseTileMap(text.data(), error);
    if (!map) {
        return Fail("Couldn't read map " + path + ": " + error);
    }
    text = {};
    if (!ReadTilesetFiles(*map, assetsPath, mapsPath, error)) {
        return Fail(error);
    }
    Debug::Log<AssetManager>("Loading tilemap with size: " + std::to_string(map->width) + ", " +
                                 std::to_string(map->height) + " and tile size: " + std::to_string(map->tileWidth) +
                                 ", " + std::to_string(map->tileHeight),
                             LogLevel::Info);
    GameObjectFactory factory;
    return LevelBuilder(*this, factory).Build(*map);
}
