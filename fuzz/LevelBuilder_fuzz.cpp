// Any map either is refused with the level left as it was, or becomes a level
// whose components all start and which plays: a few seconds of frames, every
// firing pattern from every spawner, and a few more seconds for the bullets.
// Nothing else may happen (no crash, hang, exception, leak or undefined
// behaviour). The game's registries only grow, so after each map the level is
// taken down again to what start-up made before the map: the bullet pool.
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "assets/AssetManager.h"
#include "core/SettingsManager.h"
#include "gameplay/SpawnerController.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/RenderManager.h"
#include "support/FrameLoopGame.h"
#include "support/ScriptedKeyboard.h"
#include "support/TempGameTree.h"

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

// The game as start-up leaves it before the level: settings for four
// players, the bullet pool built and started, a keyboard nobody presses.
class ScratchGame {
public:
    ScratchGame() {
        MakeScratchAssets(tree);
        BindShippedKeys();
        SettingsManager::Instance()->players = kMostPlayers;
        AssetManager* assets = AssetManager::Instance();
        // The shipped map comes with the pool; it is taken down with the first input's level.
        assets->LoadAssets();
        for (const auto& bullet : GameObjectManager::Instance()->bullets) {
            pool.insert(bullet.get());
            for (const auto& component : bullet->components) {
                component->Init();
            }
        }
        poolTextures = {{"Bullet", assets->textures.at("Bullet")}};
        poolSprites = {{"Bullet", assets->sprites.at("Bullet")}};
        TakeDownLevel();
    }

    void Play(const std::uint8_t* data, std::size_t size) {
        tree.WriteFile("assets/Maps/fuzz.tmx", std::string(reinterpret_cast<const char*>(data), size));
        if (AssetManager::Instance()->LoadMap(kMapPath) && InitLevel()) {
            StartPlay();
            RunFrames(kFramesBeforeVolleys);
            FireEveryPattern();
            RunFrames(kFramesAfterVolleys);
        }
        TakeDownLevel();
    }

private:
    bool InPool(const GameObject& object) const { return pool.count(&object) != 0; }

    bool InitLevel() {
        for (const auto& object : GameObjectManager::Instance()->gameObjects) {
            if (InPool(*object)) {
                continue;
            }
            for (const auto& component : object->components) {
                if (!component->Init()) {
                    return false;
                }
            }
        }
        return true;
    }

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
            game.game.Update(kFrameSeconds);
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

    template <typename List, typename Owner>
    void KeepPoolOnly(List& list, Owner owner) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return !InPool(owner(entry)); }),
                   list.end());
    }

    void TakeDownLevel() {
        GameObjectManager* objects = GameObjectManager::Instance();
        for (const auto& object : objects->gameObjects) {
            if (!InPool(*object)) {
                object->ReleaseComponents();
            }
        }
        const auto itself = [](const auto& object) -> const GameObject& { return *object; };
        const auto ownerOf = [](const auto& component) -> const GameObject& { return *component->owner; };
        KeepPoolOnly(objects->gameObjects, itself);
        KeepPoolOnly(objects->players, itself);
        KeepPoolOnly(UpdateManager::Instance()->gameObjects, itself);
        KeepPoolOnly(RenderManager::Instance()->renderComponents, ownerOf);
        KeepPoolOnly(RenderManager::Instance()->debugBodies, ownerOf);
        KeepPoolOnly(PhysicsManager::Instance()->bodies, ownerOf);
        PhysicsManager::Instance()->collisions.clear();
        InputManager* input = InputManager::Instance();
        input->actions.clear();
        input->registeredKeys.clear();
        input->pressedKeys.clear();
        AssetManager::Instance()->textures = poolTextures;
        AssetManager::Instance()->sprites = poolSprites;
        for (const auto& bullet : objects->bullets) {
            bullet->active = false;
        }
    }

    TempGameTree tree;
    ScriptedKeyboard keyboard;
    FrameLoopGame game;
    std::unordered_set<const GameObject*> pool;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> poolTextures;
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> poolSprites;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchGame game;
    game.Play(data, size);
    return 0;
}
