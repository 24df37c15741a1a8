#include "assets/AssetManager.h"

#include <SFML/System/FileInputStream.hpp>
#include <cmath>
#include <stdexcept>

#include "assets/AssetPath.h"
#include "assets/LevelBuilder.h"
#include "assets/PlainDisc.h"
#include "assets/TileMapReader.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectFactory.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "states/AudioComponent.h"

namespace {

const int kPoolSize = 2000;
const sf::Vector2f kPlayArea(1920.f, 1080.f);
const float kPlayerSpeed = 500.f;
const char* const kBulletKey = "Bullet";
const char* const kBulletFile = "Projectile/projectile.png";
const char* const kLevelFile = "topdowntest01.tmx";
// One per player, so every player of a round can burst at once.
const int kHitBurstCount = 4;
// Drawn in place of a missing bullet picture, at the pool's usual size.
const unsigned int kFallbackBulletSize = 16;
const sf::Color kFallbackBulletFill = sf::Color::White;
const sf::Color kFallbackBulletRim = sf::Color::Black;
const int kPictureLayer = 0;

struct FixedFile {
    const char* key;
    const char* file;
};

const FixedFile kGuiTextureFiles[] = {
    {"playTexture", "Buttons/PlayButton.png"},       {"playTextureHover", "Buttons/PlayButtonHover.png"},
    {"optionsTexture", "Buttons/OptionsButton.png"}, {"optionsTextureHover", "Buttons/OptionsButtonHover.png"},
    {"creditsTexture", "Buttons/CreditsButton.png"}, {"creditsTextureHover", "Buttons/CreditsButtonHover.png"},
    {"quitTexture", "Buttons/QuitButton.png"},       {"quitTextureHover", "Buttons/QuitButtonHover.png"},
    {"backTexture", "Buttons/BackButton.png"},       {"backTextureHover", "Buttons/BackButtonHover.png"},
    {"retryTexture", "Buttons/RetryButton.png"},     {"retryTextureHover", "Buttons/RetryButtonHover.png"},
};

const FixedFile kTrackFiles[] = {
    {"Track00", "Audio/zarq00.wav"}, {"Track01", "Audio/zarq01.wav"}, {"Track02", "Audio/zarq02.wav"},
    {"Track03", "Audio/zarq03.wav"}, {"Track04", "Audio/zarq04.wav"},
};

const FixedFile kSoundFiles[] = {{"Hit", "Audio/hit.wav"}, {"Shot", "Audio/shot.wav"}};

// The Jukebox's playlist, in the order it holds the tracks.
const char* const kPlaylist[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};

sf::Vector2f SizeOf(const sf::Texture& texture) {
    return {static_cast<float>(texture.getSize().x), static_cast<float>(texture.getSize().y)};
}

std::string Describe(const MapObject& object) {
    return "object \"" + object.name + "\" at (" + std::to_string(object.x) + ", " + std::to_string(object.y) + ")";
}

void WarnMissing(const std::string& path) {
    Debug::Log<AssetManager>("Couldn't load " + path + "; going on without it", LogLevel::Warning);
}

int CountBackgrounds(const TileMap& map) {
    int backgrounds = 0;
    for (const TileLayer& layer : map.layers) {
        backgrounds += layer.name == "Background" ? 1 : 0;
    }
    return backgrounds;
}

// What one map object asks for, gathered from its properties.
struct ObjectValues {
    int playerId = -1;
    sf::Vector2f size;
    sf::Vector2f facing;
    float fullAngle = 0.f;
    std::shared_ptr<sf::Sprite> sprite;
};

// std::stoi / std::stof reading; false when the text is not a number in range.
bool ParseNumber(const std::string& text, int& value) {
    try {
        value = std::stoi(text);
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

bool ParseNumber(const std::string& text, float& value) {
    try {
        value = std::stof(text);
        return std::isfinite(value);
    } catch (const std::logic_error&) {
        return false;
    }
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
    LoadBullet();
    CreateBulletPool();
    CreatePicture("Mainmenu", "Screens/Mainscreen.png", ObjectTag::Menu);
    CreatePicture("Gameover", "Screens/Gameover.png", 0);
    LoadGuiTextures();
    OpenMusic();
    CreateJukebox();
    LoadSounds();
    LoadFont();
    CreateHitBursts();
    return LoadMap(mapsPath + kLevelFile);
}

std::shared_ptr<sf::Texture> AssetManager::GetGuiTexture(const std::string& name) const {
    return guiTextures.at(name);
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

std::shared_ptr<sf::Texture> AssetManager::LoadFixedTexture(const std::string& key, const std::string& file) {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(key, texture);
    if (!texture->loadFromFile(assetsPath + file)) {
        WarnMissing(assetsPath + file);
    }
    return texture;
}

void AssetManager::LoadBullet() {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(kBulletKey, texture);
    // Invisible bullets would still hit, so a missing picture gets a stand-in.
    if (!texture->loadFromFile(assetsPath + kBulletFile)) {
        texture->loadFromImage(PlainDisc(kFallbackBulletSize, kFallbackBulletFill, kFallbackBulletRim));
        Debug::Log<AssetManager>("Couldn't load " + assetsPath + kBulletFile + "; bullets are drawn as plain discs",
                                 LogLevel::Warning);
    }
    RegisterSprite(kBulletKey);
}

// Every bullet owns a copy of the registered sprite; all share its texture.
void AssetManager::CreateBulletPool() {
    const auto& bulletSprite = *sprites.at(kBulletKey);
    const sf::Vector2f size = SizeOf(*textures.at(kBulletKey));
    GameObjectFactory factory;
    for (int i = 0; i < kPoolSize; ++i) {
        factory.CreateBullet(size, kPlayArea, std::make_shared<sf::Sprite>(bulletSprite));
    }
}

void AssetManager::LoadSounds() {
    for (const FixedFile& entry : kSoundFiles) {
        auto buffer = std::make_shared<sf::SoundBuffer>();
        sounds[entry.key] = buffer;
        if (!buffer->loadFromFile(assetsPath + entry.file)) {
            WarnMissing(assetsPath + entry.file);
        }
    }
}

void AssetManager::LoadFont() {
    auto loaded = std::make_shared<sf::Font>();
    if (!loaded->loadFromFile(fontPath)) {
        Debug::Log<AssetManager>("Couldn't load font at: " + fontPath + "; the game shows no text", LogLevel::Warning);
        return;
    }
    font = loaded;
}

void AssetManager::CreateHitBursts() {
    GameObjectFactory factory;
    for (int i = 0; i < kHitBurstCount; ++i) {
        factory.CreateHitBurst();
    }
}

// A full-screen picture: its sprite, centred, stretched over the play area.
void AssetManager::CreatePicture(const std::string& key, const std::string& file, int tags) {
    const auto texture = LoadFixedTexture(key, file);
    const auto sprite = RegisterSprite(key);
    auto picture = std::make_shared<GameObject>(key, tags);
    auto component = std::make_shared<SpriteComponent>(kPictureLayer, picture);
    component->SetSprite(sprite);
    const sf::Vector2f size = SizeOf(*texture);
    // An empty texture (the file was missing) has nothing to stretch.
    if (size.x > 0.f && size.y > 0.f) {
        sprite->setScale(kPlayArea.x / size.x, kPlayArea.y / size.y);
    }
    sprite->setPosition(kPlayArea / 2.f);
    picture->AddComponent(component);
    RenderManager::Instance()->Add(component);
    GameObjectManager::Instance()->Add(picture);
}

void AssetManager::LoadGuiTextures() {
    for (const FixedFile& entry : kGuiTextureFiles) {
        auto texture = std::make_shared<sf::Texture>();
        guiTextures[entry.key] = texture;
        if (!texture->loadFromFile(assetsPath + entry.file)) {
            WarnMissing(assetsPath + entry.file);
        }
    }
}

void AssetManager::OpenMusic() {
    for (const FixedFile& entry : kTrackFiles) {
        auto track = std::make_shared<sf::Music>();
        music[entry.key] = track;
        if (!track->openFromFile(assetsPath + entry.file)) {
            WarnMissing(assetsPath + entry.file);
        }
    }
}

// The music player, active in the menu and in play alike, so the music runs
// on across state switches.
void AssetManager::CreateJukebox() {
    auto jukebox = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
    auto audio = std::make_shared<AudioComponent>(jukebox);
    for (const char* key : kPlaylist) {
        audio->AddTrack(music.at(key));
    }
    audio->SetVolume(static_cast<float>(SettingsManager::Instance()->volume));
    audio->playing = true;
    jukebox->AddComponent(audio);
    GameObjectManager::Instance()->Add(jukebox);
    UpdateManager::Instance()->Add(jukebox);
}

bool AssetManager::Fail(const std::string& message) {
    Debug::Log<AssetManager>(message, LogLevel::Error);
    return false;
}

bool AssetManager::LoadMap(const std::string& path) {
    sf::FileInputStream file;
    if (!file.open(path)) {
        return Fail("Couldn't load map at: " + mapsPath);
    }
    const sf::Int64 size = file.getSize();
    std::vector<char> text(static_cast<std::size_t>(size) + 1, '\0');
    if (file.read(text.data(), size) != size) {
        return Fail("Couldn't load map at: " + mapsPath);
    }
    std::string error;
    const std::unique_ptr<TileMap> map = ParseTileMap(text.data(), error);
    if (!map) {
        return Fail("Couldn't read map " + path + ": " + error);
    }
    Debug::Log<AssetManager>("Loading tilemap with size: " + std::to_string(map->width) + ", " +
                                 std::to_string(map->height) + " and tile size: " + std::to_string(map->tileWidth) +
                                 ", " + std::to_string(map->tileHeight),
                             LogLevel::Info);
    // Backgrounds are drawn first, then the players, then the foregrounds.
    const int backgrounds = CountBackgrounds(*map);
    GameObjectFactory factory;
    return CheckTileSize(*map) && LoadTilesets(*map) && LoadLayers(*map, backgrounds, factory) &&
           LoadObjects(*map, backgrounds, factory);
}

bool AssetManager::CheckTileSize(const TileMap& map) {
    if (map.tileWidth <= 0 || map.tileHeight <= 0) {
        return Fail("The map's tile size must be positive, got " + std::to_string(map.tileWidth) + " x " +
                    std::to_string(map.tileHeight));
    }
    return true;
}

bool AssetManager::LoadTilesets(const TileMap& map) {
    for (const Tileset& tileset : map.tilesets) {
        Debug::Log<AssetManager>("Loading tileset: " + tileset.name + ", filename: " + tileset.imageSource +
                                     ", tile size: " + std::to_string(tileset.tileWidth) + ", " +
                                     std::to_string(tileset.tileHeight),
                                 LogLevel::Info);
        std::string file;
        if (!ResolveAssetPath(assetsPath, mapsPath, tileset.imageSource, file)) {
            return Fail("Tileset \"" + tileset.name + "\" names an image outside the assets directory: " +
                        tileset.imageSource);
        }
        auto texture = std::make_shared<sf::Texture>();
        if (!texture->loadFromFile(file)) {
            return Fail("Couldn't load texture at: " + mapsPath + tileset.imageSource);
        }
        if (texture->getSize().x < static_cast<unsigned int>(map.tileWidth) ||
            texture->getSize().y < static_cast<unsigned int>(map.tileHeight)) {
            return Fail("Tileset \"" + tileset.name + "\" has an image smaller than one " +
                        std::to_string(map.tileWidth) + " x " + std::to_string(map.tileHeight) + " tile");
        }
        RegisterTexture(tileset.name, texture);
    }
    return true;
}

bool AssetManager::LoadLayers(const TileMap& map, int backgrounds, GameObjectFactory& factory) {
    const int groups = static_cast<int>(map.objectGroups.size());
    for (std::size_t i = 0; i < map.layers.size(); ++i) {
        const TileLayer& layer = map.layers[i];
        Debug::Log<AssetManager>("Loading layer: " + layer.name + " with width: " + std::to_string(layer.width) +
                                     " and height: " + std::to_string(layer.height),
                                 LogLevel::Info);
        const int index = static_cast<int>(i);
        int tags = ObjectTag::Level;
        int drawLayer = 0;
        if (layer.name == "Foreground") {
            tags |= ObjectTag::Foreground;
            drawLayer = index + backgrounds + groups;
        } else if (layer.name == "Background") {
            tags |= ObjectTag::Background;
            drawLayer = index;
        }
        std::vector<std::shared_ptr<sf::Sprite>> tileSprites;
        std::string error;
        if (!BuildTileSprites(layer, map, textures, tileSprites, error)) {
            return Fail(error);
        }
        factory.CreateLayer(tags, std::move(tileSprites), drawLayer);
    }
    return true;
}

bool AssetManager::LoadObjects(const TileMap& map, int playerLayer, GameObjectFactory& factory) {
    int textureCount = 0;
    for (const ObjectGroup& group : map.objectGroups) {
        for (const MapObject& object : group.objects) {
            if (!LoadObject(object, textureCount, playerLayer, factory)) {
                return false;
            }
        }
    }
    return true;
}

bool AssetManager::LoadObject(const MapObject& object, int& textureCount, int playerLayer, GameObjectFactory& factory) {
    ObjectValues values;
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
            if (!ParseNumber(property.value, values.fullAngle)) return notANumber();
        } else if (property.name == "Texture") {
            std::string file;
            if (!ResolveAssetPath(assetsPath, assetsPath, property.value, file)) {
                return Fail("The " + Describe(object) + " names a texture outside the assets directory: " +
                            property.value);
            }
            auto texture = std::make_shared<sf::Texture>();
            if (!texture->loadFromFile(file)) {
                return Fail("Couldn't load texture at: " + assetsPath + property.value);
            }
            const std::string key = object.name + std::to_string(textureCount++);
            values.size = SizeOf(*texture);
            RegisterTexture(key, texture);
            values.sprite = RegisterSprite(key);
        }
    }

    const sf::Vector2f position(static_cast<float>(object.x), static_cast<float>(object.y));
    if (object.type == "Player") {
        if (values.playerId == -1) {
            return Fail("Player ID not set for player!");
        }
        if (static_cast<unsigned int>(values.playerId) >= SettingsManager::Instance()->players) {
            return true;
        }
        if (!values.sprite) {
            return Fail("The player " + Describe(object) + " has no Texture property");
        }
        factory.CreatePlayer(position, values.size, values.playerId, kPlayerSpeed, playerLayer,
                             std::make_shared<sf::Sprite>(*values.sprite));
    } else if (object.type == "Blocker") {
        factory.CreateBlocker(position, {static_cast<float>(object.width), static_cast<float>(object.height)});
    } else if (object.type == "Spawner") {
        factory.CreateSpawner(position, values.facing, values.fullAngle);
    }
    return true;
}
