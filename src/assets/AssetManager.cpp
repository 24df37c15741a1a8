#include "assets/AssetManager.h"

#include <new>

#include "assets/ImageFile.h"
#include "assets/MapFile.h"
#include "assets/PlainDisc.h"
#include "assets/TileMapReader.h"
#include "audio/AudioComponent.h"
#include "core/Debug.h"
#include "core/PlayArea.h"
#include "core/RegularFile.h"
#include "core/SettingsManager.h"
#include "core/SoundDevice.h"
#include "gameplay/PlayerController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "world/GameObjectFactory.h"
#include "world/LevelBuilder.h"

namespace {

const int kPoolSize = 2000;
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

const FixedFile kSoundFiles[] = {
    {"Hit", "Audio/hit.wav"}, {"Shot", "Audio/shot.wav"}, {"Deflect", "Audio/deflect.wav"}};

// The Jukebox's playlist, in the order it holds the tracks.
const char* const kPlaylist[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};
// Far beyond any arena saved by Tiled (the shipped one is a few kilobytes).
const std::size_t kMaxMapFileBytes = std::size_t(64) << 20;

// A medium that reads its file while it is in use (music streams, a font's
// glyphs are read as they are drawn) keeps the file open beside it; the
// medium is declared last, so it goes first.
template <typename Medium>
struct WithItsFile {
    RegularFile file;
    Medium medium;
};

// `open` reads the medium from the opened file; null, with `why` set, when the
// file is not a regular one or does not hold such a medium.
template <typename Medium, typename Open>
std::shared_ptr<Medium> OpenKeepingFile(const std::string& path, std::string& why, Open open) {
    auto opened = std::make_shared<WithItsFile<Medium>>();
    if (!opened->file.Open(path)) {
        why = opened->file.Why();
        return nullptr;
    }
    if (!open(opened->medium, opened->file)) {
        return nullptr;
    }
    return std::shared_ptr<Medium>(opened, &opened->medium);
}

// The picture at `path` into `texture`; false, with `why` set, when it is not there or not usable.
bool LoadPicture(const std::string& path, sf::Texture& texture, std::string& why) {
    ImageFile file;
    sf::Image image;
    return file.Open(path, why) && file.Decode(image) && texture.loadFromImage(image);
}

sf::Vector2f SizeOf(const sf::Texture& texture) {
    return {static_cast<float>(texture.getSize().x), static_cast<float>(texture.getSize().y)};
}

void WarnMissing(const std::string& path, const std::string& why) {
    Debug::Log<AssetManager>("Couldn't load " + path + why + "; going on without it", LogLevel::Warning);
}

}  // namespace

AssetManager* AssetManager::Instance() {
    static AssetManager instance;
    return &instance;
}

AssetManager::AssetManager() {
    Debug::Log<AssetManager>("Constructed", LogLevel::Info);
}

void AssetManager::UseAssetsFolder(const std::string& folder) {
    assetsPath = folder;
    mapsPath = folder + kMapsFolder;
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
    return LoadMap(mapsPath + kLevelFile) && CheckPlayerOne();
}

// Space and Escape belong to player 1's controller: a level without player 1
// could only be left through the window's close button.
bool AssetManager::CheckPlayerOne() {
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (controller && controller->playerId == 0) {
            return true;
        }
    }
    return Fail("The map has no player 1 (a \"Player\" object with PlayerID 0), so play could be neither "
                "started nor left");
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
    std::string why;
    if (!LoadPicture(assetsPath + file, *texture, why)) {
        WarnMissing(assetsPath + file, why);
    }
    return texture;
}

void AssetManager::LoadBullet() {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(kBulletKey, texture);
    // Invisible bullets would still hit, so a missing picture gets a stand-in.
    std::string why;
    if (!LoadPicture(assetsPath + kBulletFile, *texture, why)) {
        texture->loadFromImage(PlainDisc(kFallbackBulletSize, kFallbackBulletFill, kFallbackBulletRim));
        Debug::Log<AssetManager>("Couldn't load " + assetsPath + kBulletFile + why +
                                     "; bullets are drawn as plain discs",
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
    if (!SoundDevice::Usable()) {
        return;
    }
    for (const FixedFile& entry : kSoundFiles) {
        auto buffer = std::make_shared<sf::SoundBuffer>();
        sounds[entry.key] = buffer;
        RegularFile file;
        if (!file.Open(assetsPath + entry.file) || !buffer->loadFromStream(file)) {
            WarnMissing(assetsPath + entry.file, file.Why());
        }
    }
}

void AssetManager::LoadFont() {
    std::string why;
    font = OpenKeepingFile<sf::Font>(fontPath, why, [](sf::Font& face, RegularFile& file) {
        return face.loadFromStream(file);
    });
    if (!font) {
        Debug::Log<AssetManager>("Couldn't load font at: " + fontPath + why + "; the game shows no text",
                                 LogLevel::Warning);
    }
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
        std::string why;
        if (!LoadPicture(assetsPath + entry.file, *texture, why)) {
            WarnMissing(assetsPath + entry.file, why);
        }
    }
}

void AssetManager::OpenMusic() {
    if (!SoundDevice::Usable()) {
        return;
    }
    for (const FixedFile& entry : kTrackFiles) {
        std::string why;
        auto track = OpenKeepingFile<sf::Music>(assetsPath + entry.file, why, [](sf::Music& opened, RegularFile& file) {
            return opened.openFromStream(file);
        });
        if (!track) {
            // An empty track plays nothing, and the playlist keeps its order.
            track = std::make_shared<sf::Music>();
            WarnMissing(assetsPath + entry.file, why);
        }
        music[entry.key] = track;
    }
}

// The music player, active in the menu and in play alike, so the music runs
// on across state switches.
void AssetManager::CreateJukebox() {
    auto jukebox = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
    auto audio = std::make_shared<AudioComponent>(jukebox);
    // Without a sound device no track was opened, and the playlist stays empty.
    for (const char* key : kPlaylist) {
        if (const auto track = music.find(key); track != music.end()) {
            audio->AddTrack(track->second);
        }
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
    std::string why;
    const TextFile read = ReadTextFile(path, kMaxMapFileBytes, text, why);
    if (read == TextFile::Unopened) {
        return Fail(why.empty() ? "Couldn't load map at: " + mapsPath : "Couldn't load map " + path + why);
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
