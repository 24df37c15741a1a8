// Any map either is refused with the level left as it was, or becomes a level
// whose components all start and which plays: a few seconds of frames, every
// firing pattern from every spawner, and a few more seconds for the bullets.
// Nothing else may happen (no crash, hang, exception, leak or undefined
// behaviour). After each map the level is taken down again, back to what
// start-up made before the level.
#include <SFML/Graphics/Image.hpp>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/SettingsManager.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempGameTree.h"
#include "support/TestGame.h"

namespace fs = std::filesystem;

namespace {

const float kFrameSeconds = 1.f / 60.f;
const int kFramesBeforeVolleys = 180;
const int kFramesAfterVolleys = 180;
const unsigned int kMostPlayers = 4;
const char* const kMapPath = "../assets/Maps/fuzz.tmx";

// Never through a link: that would write into the shipped assets.
void SaveScratchPicture(const sf::Image& picture, const fs::path& path) {
    fs::remove(path);
    picture.saveToFile(path.string());
}

// The shipped assets, and the small pictures the tests' maps name.
void MakeScratchAssets(const TempGameTree& tree) {
    const fs::path shipped = fs::path(TANDREL_SOURCE_DIR) / "assets";
    const fs::path assets = tree.root() / "assets";
    fs::create_directories(assets);
    // Directories that get pictures of their own hold links to the shipped files.
    const std::set<std::string> extended = {"Maps", "Players", "Tiles"};
    for (const auto& directory : fs::directory_iterator(shipped)) {
        const fs::path name = directory.path().filename();
        if (!extended.count(name.string())) {
            fs::create_directory_symlink(directory.path(), assets / name);
            continue;
        }
        fs::create_directories(assets / name);
        for (const auto& file : fs::directory_iterator(directory.path())) {
            fs::create_symlink(file.path(), assets / name / file.path().filename());
        }
    }
    sf::Image picture;
    picture.create(32, 32, sf::Color::Magenta);
    for (const char* path : {"Maps/ground.png", "Tiles/props.png", "Players/hero.png", "Players/a.png",
                             "Players/b.png", "Players/c.png"}) {
        SaveScratchPicture(picture, assets / path);
    }
    picture.create(96, 32, sf::Color::Cyan);
    SaveScratchPicture(picture, assets / "Players" / "wide.png");
}

// Plays each map in the game as start-up leaves it: settings for four players,
// the assets loaded, the fixed objects built, a keyboard nobody presses.
class FuzzedLevels {
public:
    FuzzedLevels() {
        MakeScratchAssets(tree);
        BindShippedKeys();
        SettingsManager::Instance()->players = kMostPlayers;
        game.game.LoadAssets();
        // The shipped map comes with the fixed objects; it is taken down at once.
        game.game.BuildLevel(game.game.ArenaPath());
        game.game.InitComponents();
        game.game.TakeDownLevel();
    }

    void Play(const std::uint8_t* data, std::size_t size) {
        tree.WriteFile("assets/Maps/fuzz.tmx", std::string(reinterpret_cast<const char*>(data), size));
        if (game.game.BuildLevel(kMapPath) && game.game.InitComponents()) {
            StartPlay();
            RunFrames(kFramesBeforeVolleys);
            FireEveryPattern();
            RunFrames(kFramesAfterVolleys);
        }
        game.game.TakeDownLevel();
    }

private:
    // As the play state starts a round.
    static void StartPlay() {
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            object->active = false;
            if ((object->tags & (ObjectTag::Level | ObjectTag::Bullet)) == ObjectTag::Level) {
                object->Reset();
            }
        }
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Frame(kFrameSeconds);
        }
    }

    static void FireEveryPattern() {
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            const auto spawner = object->GetComponent<SpawnerController>();
            if (!spawner) {
                continue;
            }
            for (int pattern = SpawnerController::Wave; pattern <= SpawnerController::Multispiral; ++pattern) {
                spawner->pattern = pattern;
                spawner->FireVolley(spawner->VolleyDirections());
            }
        }
    }

    TempGameTree tree;
    ScriptedKeyboard keyboard;
    TestGame game;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzedLevels game;
    game.Play(data, size);
    return 0;
}
