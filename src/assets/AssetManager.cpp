/*
 * Loads the fixed pictures, the font and the audio into shared objects kept by name, and reads
 * Tiled maps on request. StartBackgroundLoads leaves its decodes and audio opening in two
 * file-local statics; LoadAssets later takes them by the exact text of path or folder, and does
 * the work itself where nothing was started. Sprites hold bare pointers to textures, so textures
 * are filled in place, and replaced ones are kept until ForgetMapPictures. UseAssetsFolder belongs
 * before Init, and UploadHeldPictures before the game-over picture is to be seen.
 */
#include "assets/AssetManager.h"

#include <algorithm>
#include <filesystem>

#include "assets/AssetPath.h"
#include "assets/AudioFiles.h"
#include "assets/BackgroundAudio.h"
#include "assets/BackgroundDecode.h"
#include "assets/ImageFile.h"
#include "assets/MapFile.h"
#include "assets/PlainDisc.h"
#include "assets/TileMapReader.h"
#include "assets/WithItsFile.h"
#include "core/Debug.h"
#include "core/RegularFile.h"
#include "core/SoundDevice.h"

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

// StartBackgroundLoads and LoadGuiTextures both walk this table, so a new row is decoded ahead and
// registered with no further code.
const FixedFile kGuiTextureFiles[] = {
    {"playTexture", "Buttons/PlayButton.png"},       {"playTextureHover", "Buttons/PlayButtonHover.png"},
    {"optionsTexture", "Buttons/OptionsButton.png"}, {"optionsTextureHover", "Buttons/OptionsButtonHover.png"},
    {"creditsTexture", "Buttons/CreditsButton.png"}, {"creditsTextureHover", "Buttons/CreditsButtonHover.png"},
    {"quitTexture", "Buttons/QuitButton.png"},       {"quitTextureHover", "Buttons/QuitButtonHover.png"},
    {"backTexture", "Buttons/BackButton.png"},       {"backTextureHover", "Buttons/BackButtonHover.png"},
    {"retryTexture", "Buttons/RetryButton.png"},     {"retryTextureHover", "Buttons/RetryButtonHover.png"},
};

// Far beyond any arena saved by Tiled (the shipped one is a few kilobytes).
const std::size_t kMaxMapFileBytes = std::size_t(64) << 20;

// The picture at `path` into `texture`; false, with `why` set, when it is not there or not usable.
bool LoadPicture(const std::string& path, sf::Texture& texture, std::string& why) {
    // Only Open is given `why`: a failure to decode or to upload returns false without adding a
    // reason.
    ImageFile file;
    sf::Image image;
    return file.Open(path, why) && file.Decode(image) && texture.loadFromImage(image);
}

// The pictures being decoded since StartBackgroundLoads, by path, until LoadAssets takes them.
std::unordered_map<std::string, std::unique_ptr<BackgroundDecode>>& Decoding() {
    // There is no lock: the decoding threads work on their own BackgroundDecode and never look in
    // this map, so starting and taking must not run at the same time.
    static std::unordered_map<std::string, std::unique_ptr<BackgroundDecode>> decoding;
    return decoding;
}

// The audio being opened since StartBackgroundLoads, and from which assets folder, until LoadAssets takes it.
struct StartedAudio {
    std::string folder;
    std::unique_ptr<BackgroundAudio> opening;
};
StartedAudio& Audio() {
    static StartedAudio audio;
    return audio;
}

// The picture at `path` into `texture`, taken from its background decode when
// one was started, else decoded now; false, with `why` set, as LoadPicture.
bool TakeOrLoadPicture(const std::string& path, sf::Texture& texture, std::string& why) {
    const auto started = Decoding().find(path);
    if (started == Decoding().end()) {
        return LoadPicture(path, texture, why);
    }
    // The image still belongs to the decode in the map; the texture copies its pixels, so the
    // entry may be dropped afterwards.
    const sf::Image* image = started->second->Take(why);
    return image && texture.loadFromImage(*image);
}

// The decode of `path` begun by StartBackgroundLoads, taken out of its list,
// or one begun now.
std::unique_ptr<BackgroundDecode> DecodeOf(const std::string& path) {
    const auto started = Decoding().find(path);
    if (started == Decoding().end()) {
        return std::make_unique<BackgroundDecode>(path);
    }
    // Moved out before the erase, which would otherwise destroy the decode together with the image
    // it owns.
    std::unique_ptr<BackgroundDecode> decode = std::move(started->second);
    Decoding().erase(started);
    return decode;
}

// `why` is joined straight on to the path, so it must bring its own separator; when it is empty
// the line reads "Couldn't load x.png; going on without it".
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

// Defined here, where BackgroundDecode is a complete type, as destroying the unique_ptr in
// HeldPicture requires.
AssetManager::~AssetManager() = default;

// mapsPath is stored, not worked out on use, so both change together: "data/" gives "data/Maps/".
// The text must match the folder given to StartBackgroundLoads: "./data/" would find none of the
// decodes stored under "data/".
void AssetManager::UseAssetsFolder(const std::string& folder) {
    assetsPath = folder;
    mapsPath = folder + kMapsFolder;
}

bool AssetManager::Init() {
    Debug::Log<AssetManager>("Initializing", LogLevel::Info);
    return LoadAssets();
}

void AssetManager::StartBackgroundLoads(const std::string& folder) {
    // In the order loading takes them.
    std::vector<std::string> paths;
    for (const char* file : {kMenuPictureFile, kGameOverPictureFile}) {
        paths.push_back(folder + file);
    }
    for (const FixedFile& entry : kGuiTextureFiles) {
        paths.push_back(folder + entry.file);
    }
    // A path already in the map keeps its decode. A first call queues 14 pictures, two screens and
    // twelve buttons; a repeat for the same folder removes all 14 and starts no thread. This comes
    // before InTurn so that paths[i] and decodes[i] stay paired.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [](const std::string& path) { return Decoding().count(path) != 0; }),
                paths.end());
    std::vector<std::unique_ptr<BackgroundDecode>> decodes = BackgroundDecode::InTurn(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Decoding()[paths[i]] = std::move(decodes[i]);
    }
    StartedAudio& audio = Audio();
    // An opening under way stays, even for another folder; TakeAudio compares the recorded folder
    // before using it.
    if (!audio.opening) {
        audio.folder = folder;
        audio.opening = std::make_unique<BackgroundAudio>(folder);
    }
}

void AssetManager::DropBackgroundLoads() {
    Decoding().clear();
    Audio().opening.reset();
}

// Pictures are taken in the order they were queued, so this thread tends to wait for one in
// progress instead of decoding a later one itself.
bool AssetManager::LoadAssets() {
    LoadBullet();
    LoadFixedPicture(kMenuPictureKey, kMenuPictureFile);
    HoldFixedPicture(kGameOverPictureKey, kGameOverPictureFile);
    LoadGuiTextures();
    // The menu and button pixels are in their textures by now, and the game-over decode was moved
    // out, so no entry is still needed.
    Decoding().clear();
    TakeAudio();
    LoadFont();
    // These copies share the texture and sprite objects, so a picture uploaded later by
    // UploadHeldPictures appears through them too.
    fixedTextures = textures;
    fixedSprites = sprites;
    return true;
}

// A fixed texture whose key a map took over comes back from fixedTextures. Replaced textures go
// last, after the registered sprites that may point at them; a sprite held elsewhere beyond this
// call needs its texture kept as well.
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
    // Throws std::out_of_range when no texture has this key. The sprite takes its rectangle from
    // the texture's size at this moment, so the picture should be loaded first.
    sprite->setTexture(*textures.at(key));
    return sprite;
}

void AssetManager::LoadFixedPicture(const std::string& key, const std::string& file) {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(key, texture);
    std::string why;
    if (!TakeOrLoadPicture(assetsPath + file, *texture, why)) {
        WarnMissing(assetsPath + file, why);
    }
    // Done even after a failed load, so the key still finds a sprite, with an empty texture that
    // draws nothing.
    RegisterSprite(key);
}

void AssetManager::HoldFixedPicture(const std::string& key, const std::string& file) {
    auto texture = std::make_shared<sf::Texture>();
    RegisterTexture(key, texture);
    const auto sprite = RegisterSprite(key);
    const std::string path = assetsPath + file;
    std::unique_ptr<BackgroundDecode> decode = DecodeOf(path);
    std::string why;
    const sf::Image* image = decode->Take(why);
    if (!image) {
        WarnMissing(path, why);
        return;
    }
    const sf::Vector2u size = image->getSize();
    // The texture is still empty, so the sprite got a zero rectangle when registered; the size has
    // to come from the decoded image.
    sprite->setTextureRect({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
    // `image` points into the decode object, which stays where it is when its unique_ptr moves, so
    // the pointer remains valid.
    heldPictures.push_back({std::move(texture), std::move(decode), image});
}

void AssetManager::UploadHeldPictures() {
    for (const HeldPicture& held : heldPictures) {
        // Fills the same texture object the sprite already points at, so the sprite needs no
        // change.
        held.texture->loadFromImage(*held.image);
    }
    heldPictures.clear();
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
    // Registered after either picture is in place, so the rectangle fits the file's picture or the
    // disc.
    RegisterSprite(kBulletKey);
}

void AssetManager::LoadFont() {
    std::string why;
    // SFML goes on reading glyphs from the stream after loading, so the file must live as long as
    // the font.
    font = WithItsFile<sf::Font>::Open(fontPath, why, [](sf::Font& face, RegularFile& file) {
        return face.loadFromStream(file);
    });
    if (!font) {
        Debug::Log<AssetManager>("Couldn't load font at: " + fontPath + why + "; the game shows no text",
                                 LogLevel::Warning);
    }
}

void AssetManager::LoadGuiTextures() {
    for (const FixedFile& entry : kGuiTextureFiles) {
        auto texture = std::make_shared<sf::Texture>();
        // Registered before loading, so a missing file leaves an empty texture under its name and
        // GetGuiTexture does not throw.
        guiTextures[entry.key] = texture;
        std::string why;
        if (!TakeOrLoadPicture(assetsPath + entry.file, *texture, why)) {
            WarnMissing(assetsPath + entry.file, why);
        }
    }
}

void AssetManager::TakeAudio() {
    AudioFiles audio;
    StartedAudio& started = Audio();
    bool usable = false;
    // An opening made for another folder is not used: the device is asked for and the files are
    // opened here instead.
    if (started.opening && started.folder == assetsPath) {
        usable = SoundDevice::Settle(started.opening->Take(audio));
    } else if (SoundDevice::Usable()) {
        usable = true;
        audio.Open(assetsPath);
    }
    // Waits for the thread if its result was not taken, and lets a later StartBackgroundLoads
    // begin a new opening.
    started.opening.reset();
    if (!usable) {
        return;
    }
    for (auto& [key, track] : audio.music) {
        music[key] = std::move(track);
    }
    for (auto& [key, buffer] : audio.sounds) {
        sounds[key] = std::move(buffer);
    }
    for (const AudioFiles::Missing& file : audio.missing) {
        WarnMissing(file.path, file.why);
    }
}

std::unique_ptr<TileMap> AssetManager::Fail(const std::string& message) {
    Debug::Log<AssetManager>(message, LogLevel::Error);
    return nullptr;
}

// Only the file name is resolved against the user's folder, then compared with the whole path, so
// the map must lie directly in it: with "/u/maps/", "/u/maps/a.tmx" matches, but
// "/u/maps/sub/a.tmx" resolves to "/u/maps/a.tmx" and gets no own folder.
std::optional<OwnFolder> AssetManager::OwnFolderOf(const std::string& mapPath) const {
    std::string inside;
    const std::string name = std::filesystem::path(mapPath).filename().string();
    if (userMapsPath.empty() || !ResolveAssetPath(userMapsPath, userMapsPath, name, inside) ||
        std::filesystem::path(inside) != std::filesystem::path(mapPath).lexically_normal()) {
        return std::nullopt;
    }
    return OwnFolder{userMapsPath, userMapsPath};
}

// Reading the text, parsing it and reading its tilesets can each refuse the map; every refusal
// returns through Fail, and a partly built map is destroyed on the way out. The size limit is 64
// << 20, shown in the error as 67108864 bytes.
std::unique_ptr<TileMap> AssetManager::ReadMap(const std::string& path) {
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
    std::unique_ptr<TileMap> map = ParseTileMap(text.data(), error);
    if (!map) {
        return Fail("Couldn't read map " + path + ": " + error);
    }
    text = {};
    if (!ReadTilesetFiles(*map, assetsPath, mapsPath, error, OwnFolderOf(path))) {
        return Fail(error);
    }
    Debug::Log<AssetManager>("Loading tilemap with size: " + std::to_string(map->width) + ", " +
                                 std::to_string(map->height) + " and tile size: " + std::to_string(map->tileWidth) +
                                 ", " + std::to_string(map->tileHeight),
                             LogLevel::Info);
    return map;
}
