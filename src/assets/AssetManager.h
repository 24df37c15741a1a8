#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/MapFile.h"
#include "assets/TileMap.h"

class BackgroundDecode;

// Owner of every loaded texture, GUI texture, sprite, sound and music track,
// by name, for the whole run. At start-up it loads the fixed files; a map's
// own pictures are registered by the level built from it and forgotten with
// that level. Sprites point at their textures, so a texture replaced under
// its name is kept alive rather than destroyed.
class AssetManager {
public:
    static constexpr const char* kBulletKey = "Bullet";
    static constexpr const char* kMenuPictureKey = "Mainmenu";
    static constexpr const char* kGameOverPictureKey = "Gameover";
    static constexpr const char* kMenuPictureFile = "Screens/Mainscreen.png";
    static constexpr const char* kGameOverPictureFile = "Screens/Gameover.png";

    static AssetManager* Instance();
    // Waits for pictures still being decoded.
    ~AssetManager();

    // Where the pictures, sounds and maps are read from; ends with "/".
    void UseAssetsFolder(const std::string& folder);
    // Starts decoding the full-screen pictures and the buttons' pictures of
    // the assets folder `folder`, in turn on a thread of their own, and
    // probing the sound device and opening the music and sounds of `folder`
    // on another, for LoadAssets to take up;
    // what is already under way is left to go on. Needs no instance and logs
    // nothing, so it can run before the log is open: the sooner it starts,
    // the more of it overlaps the graphics driver's start.
    static void StartBackgroundLoads(const std::string& folder);
    // Waits for and drops whatever StartBackgroundLoads began and LoadAssets
    // did not take, as a start that failed before loading ends.
    static void DropBackgroundLoads();
    // Logs the start of loading and loads the fixed files.
    bool Init();
    // Loads every fixed file. Missing ones are reported as warnings and
    // loading goes on, so it never fails.
    bool LoadAssets();
    // Reads a Tiled map and the tileset files it names; empty, with one error
    // in the log, when the map cannot be used. Throws std::bad_alloc when the
    // map asks for more memory than there is.
    std::unique_ptr<TileMap> ReadMap(const std::string& path);
    // Puts on the card the pictures that loading held back as decoded images
    // (Gameover, never on the first frame); their sprites have the pictures'
    // size from the start. Nothing is left to do on later calls.
    void UploadHeldPictures();
    // Back to the textures and sprites the fixed files gave, as a level goes.
    void ForgetMapPictures();
    // A new shared reference to the registered GUI texture; throws
    // std::out_of_range for a name that is not registered.
    std::shared_ptr<sf::Texture> GetGuiTexture(const std::string& name) const;

    // The maps' folder within the assets.
    static constexpr const char* kMapsFolder = "Maps/";
    std::string assetsPath = "../assets/";
    std::string mapsPath = assetsPath + kMapsFolder;
    // The user's maps folder, whose maps keep their tilesets beside them; empty for none.
    std::string userMapsPath;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> guiTextures;
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> sprites;
    // Short sounds of play, by name ("Hit", "Shot", "Deflect").
    std::unordered_map<std::string, std::shared_ptr<sf::SoundBuffer>> sounds;
    // The one text face; empty when its file is missing, and then no text is drawn.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::shared_ptr<sf::Font> font;
    std::unordered_map<std::string, std::shared_ptr<sf::Music>> music;

    // Stores `texture` under `key`; a texture it replaces stays alive, since
    // sprites may still show it.
    void RegisterTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);
    // A new sprite under `key`, showing the whole texture registered under `key`.
    std::shared_ptr<sf::Sprite> RegisterSprite(const std::string& key);

private:
    // The folder a map keeps its own files in: the user's maps folder for a map there.
    std::optional<OwnFolder> OwnFolderOf(const std::string& mapPath) const;
    AssetManager();
    void LoadBullet();
    // The music and sounds, taken from the background opening when one was
    // started from the assets folder, else opened now.
    void TakeAudio();
    void LoadFont();
    void LoadFixedPicture(const std::string& key, const std::string& file);
    // As LoadFixedPicture, with the same warning, but the decoded picture waits
    // for UploadHeldPictures: copying it to the card holds start-up up.
    void HoldFixedPicture(const std::string& key, const std::string& file);
    void LoadGuiTextures();
    static std::unique_ptr<TileMap> Fail(const std::string& message);

    std::vector<std::shared_ptr<sf::Texture>> replacedTextures;
    // A decoded picture waiting for its texture; the decode owns the image.
    struct HeldPicture {
        std::shared_ptr<sf::Texture> texture;
        std::unique_ptr<BackgroundDecode> decode;
        const sf::Image* image;
    };
    std::vector<HeldPicture> heldPictures;
    // What the fixed files gave, kept to come back to when a level goes.
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> fixedTextures;
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> fixedSprites;
};
