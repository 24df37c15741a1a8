#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Game;

// Owner of every loaded texture, GUI texture, sprite and music track, by name,
// for the whole run. At start-up it loads the fixed pictures and tracks, fills
// the bullet pool, makes the menu and game-over pictures and the Jukebox, and
// reads the map, which the LevelBuilder turns into the level. Sprites point at
// their textures, so a texture replaced under its name is kept alive rather
// than destroyed.
class AssetManager {
public:
    static AssetManager* Instance();

    // Where the pictures, sounds and maps are read from; ends with "/".
    void UseAssetsFolder(const std::string& folder);
    bool Init(Game* owningGame);
    bool LoadAssets();
    // Reads a Tiled map and the tileset files it names, and has the
    // LevelBuilder build the level from it; false, with one error in the log,
    // when the map cannot be used.
    bool LoadMap(const std::string& path);
    // A new shared reference to the registered GUI texture; throws
    // std::out_of_range for a name that is not registered.
    std::shared_ptr<sf::Texture> GetGuiTexture(const std::string& name) const;

    // The maps' folder within the assets.
    static constexpr const char* kMapsFolder = "Maps/";
    std::string assetsPath = "../assets/";
    std::string mapsPath = assetsPath + kMapsFolder;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> guiTextures;
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> sprites;
    // Short sounds of play, by name ("Hit", "Shot", "Deflect").
    std::unordered_map<std::string, std::shared_ptr<sf::SoundBuffer>> sounds;
    // The one text face; empty when its file is missing, and then no text is drawn.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::shared_ptr<sf::Font> font;
    std::unordered_map<std::string, std::shared_ptr<sf::Music>> music;
    Game* game = nullptr;

    // Stores `texture` under `key`; a texture it replaces stays alive, since
    // sprites may still show it.
    void RegisterTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);
    // A new sprite under `key`, showing the whole texture registered under `key`.
    std::shared_ptr<sf::Sprite> RegisterSprite(const std::string& key);

private:
    AssetManager();
    // Fixed pictures and tracks that are missing are reported as warnings
    // and loading goes on.
    void LoadBullet();
    void CreateBulletPool();
    void LoadSounds();
    void LoadFont();
    void CreateHitBursts();
    void CreatePicture(const std::string& key, const std::string& file, int tags);
    std::shared_ptr<sf::Texture> LoadFixedTexture(const std::string& key, const std::string& file);
    void LoadGuiTextures();
    void OpenMusic();
    void CreateJukebox();
    bool Fail(const std::string& message);
    bool ReadAndBuildMap(const std::string& path);
    bool CheckPlayerOne();

    std::vector<std::shared_ptr<sf::Texture>> replacedTextures;
};
