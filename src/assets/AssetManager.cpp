#include "assets/AssetManager.h"

#include "assets/MapFile.h"
#include "assets/PlainDisc.h"
#include "assets/TileMapReader.h"
#include "core/Debug.h"

namespace {

const char* const kBulletFile = "Projectile/projectile.png";
// Drawn in place of a missing bullet picture, at the pool's usual size.
const unsigned int kFallbackBulletSize = 16;
const sf::Color kFallbackBulletFill = sf::Color::White;
const sf::Color kFallbackBulletRim = sf::Color::Black;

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

// Far beyond any arena saved by Tiled (the shipped one is a few kilobytes).
const std::size_t kMaxMapFileBytes = std::size_t(64) << 20;

void WarnMissing(const std::string& path) {
    Debug::Log<AssetManager>("Couldn't load " + path + "; going on without it", LogLevel::Warning);
}

}  // namespace

AssetManager* AssetManager::Instance() {
    static AssetManager instance;
    return &instance;
}

AssetManager::AssetManager() {
    Debug::Log<AssetManager>("Constructed", LogLevel::Info);
}

bool AssetManager::Init() {
    Debug::Log<AssetManager>("Initializing", LogLevel::Info);
    return LoadAssets();
}

bool AssetManager::LoadAssets() {
    LoadBullet();
    LoadPicture(kMenuPictureKey, "Screens/Mainscreen.png");
    LoadPicture(kGameOverPictureKey, "Screens/Gameover.png");
    LoadGuiTextures();
    OpenMusic();
    LoadSounds();
    LoadFont();
    fixedTextures = textures;
    fixedSprites = sprites;
    return true;
}

void AssetManager::ForgetMapPictures() {
    textures = fixedTextures;
    sprites = fixedSprites;
    replacedTextures.clear();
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

void AssetManager::LoadPicture(const std::string& key, const std::string& file) {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(key, texture);
    if (!texture->loadFromFile(assetsPath + file)) {
        WarnMissing(assetsPath + file);
    }
    RegisterSprite(key);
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

std::unique_ptr<TileMap> AssetManager::Fail(const std::string& message) {
    Debug::Log<AssetManager>(message, LogLevel::Error);
    return nullptr;
}

std::unique_ptr<TileMap> AssetManager::ReadMap(const std::string& path) {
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
    std::unique_ptr<TileMap> map = ParseTileMap(text.data(), error);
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
    return map;
}
