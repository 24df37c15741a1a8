#include "world/World.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <filesystem>
#include <memory>
#include <new>

#include "assets/AssetManager.h"
#include "assets/TileMap.h"
#include "audio/AudioComponent.h"
#include "core/Debug.h"
#include "core/PlayArea.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/Component.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"
#include "world/GameObjectFactory.h"
#include "world/LevelBuilder.h"

namespace {

// One per player, so every player of a round can burst at once.
const int kHitBurstCount = 4;
const int kPictureLayer = 0;
// What a map calls itself, and the objects a player starts on.
const char* const kNameProperty = "name";
const char* const kPlayerType = "Player";

// The Jukebox's playlist, in the order it holds the tracks.
const char* const kPlaylist[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};

sf::Vector2f SizeOf(const sf::Texture& texture) {
    return {static_cast<float>(texture.getSize().x), static_cast<float>(texture.getSize().y)};
}

// Map faults are reported as the asset loading always reported them.
bool Fail(const std::string& message) {
    Debug::Log<AssetManager>(message, LogLevel::Error);
    return false;
}

// As many bullets as the settings ask for. Every bullet owns a copy of the
// registered sprite, made beside the rest of it; all share its texture.
void CreateBulletPool(const AssetManager& assets) {
    const auto& bulletSprite = *assets.sprites.at(AssetManager::kBulletKey);
    const sf::Vector2f size = SizeOf(*assets.textures.at(AssetManager::kBulletKey));
    GameObjectFactory factory;
    for (unsigned int i = 0; i < SettingsManager::Instance()->bullets; ++i) {
        factory.CreateBullet(size, kPlayArea, factory.Make<sf::Sprite>(bulletSprite));
    }
}

// A full-screen picture: its sprite, centred, stretched over the play area.
void CreatePicture(const AssetManager& assets, const std::string& key, int tags) {
    const auto sprite = assets.sprites.at(key);
    auto picture = std::make_shared<GameObject>(key, tags);
    auto component = std::make_shared<SpriteComponent>(kPictureLayer, picture);
    component->SetSprite(sprite);
    // The sprite's, not the texture's: a picture held back is not on the card yet.
    const sf::Vector2f size(sprite->getLocalBounds().width, sprite->getLocalBounds().height);
    // An empty texture (the file was missing) has nothing to stretch.
    if (size.x > 0.f && size.y > 0.f) {
        sprite->setScale(kPlayArea.x / size.x, kPlayArea.y / size.y);
    }
    sprite->setPosition(kPlayArea / 2.f);
    picture->AddComponent(component);
    RenderManager::Instance()->Add(component);
    GameObjectManager::Instance()->Add(picture);
}

// The music player, active in the menu and in play alike, so the music runs
// on across state switches.
void CreateJukebox(const AssetManager& assets) {
    auto jukebox = std::make_shared<GameObject>("Jukebox", ObjectTag::Menu | ObjectTag::Level);
    auto audio = std::make_shared<AudioComponent>(jukebox);
    // Without a sound device no track was opened, and the playlist stays empty.
    for (const char* key : kPlaylist) {
        if (const auto track = assets.music.find(key); track != assets.music.end()) {
            audio->AddTrack(track->second);
        }
    }
    audio->SetVolume(static_cast<float>(SettingsManager::Instance()->volume));
    audio->playing = true;
    jukebox->AddComponent(audio);
    GameObjectManager::Instance()->Add(jukebox);
    UpdateManager::Instance()->Add(jukebox);
}

void CreateHitBursts() {
    GameObjectFactory factory;
    for (int i = 0; i < kHitBurstCount; ++i) {
        factory.CreateHitBurst();
    }
}

}  // namespace

World* World::Instance() {
    static World instance;
    return &instance;
}

void World::BuildFixedObjects() {
    if (!fixedObjects.empty()) {
        return;
    }
    const AssetManager& assets = *AssetManager::Instance();
    CreateBulletPool(assets);
    CreatePicture(assets, AssetManager::kMenuPictureKey, ObjectTag::Menu);
    CreatePicture(assets, AssetManager::kGameOverPictureKey, 0);
    CreateJukebox(assets);
    CreateHitBursts();
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        fixedObjects.insert(object.get());
    }
}

bool World::BuildLevel(const std::string& mapPath) {
    mapName = std::filesystem::path(mapPath).filename().string();
    // A map is data from outside: whatever it asks for, running out of memory
    // is one error line, not the end of the program.
    try {
        return ReadAndBuildLevel(mapPath);
    } catch (const std::bad_alloc&) {
        return Fail("Couldn't load map " + mapPath + ": there is not enough memory for it");
    }
}

bool World::ReadAndBuildLevel(const std::string& mapPath) {
    AssetManager& assets = *AssetManager::Instance();
    const std::unique_ptr<TileMap> map = assets.ReadMap(mapPath);
    if (!map) {
        return false;
    }
    levelName.clear();
    levelStarts = 0;
    for (const MapProperty& property : map->properties) {
        if (property.name == kNameProperty) {
            levelName = property.value;
        }
    }
    for (const ObjectGroup& group : map->objectGroups) {
        for (const MapObject& object : group.objects) {
            levelStarts += object.type == kPlayerType ? 1 : 0;
        }
    }
    GameObjectFactory factory;
    return LevelBuilder(assets, factory).Build(*map);
}

bool World::StartLevel() {
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        if (fixedObjects.count(object.get()) != 0) {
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

// Space and Escape belong to player 1's controller: a level without player 1
// could only be left through the window's close button.
bool World::HasPlayerOne() {
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (controller && controller->playerId == 0) {
            return true;
        }
    }
    return Fail("The map has no player 1 (a \"Player\" object with PlayerID 0), so play could be neither "
                "started nor left");
}

void World::TakeDownLevel() {
    mapName.clear();
    GameObjectManager* objects = GameObjectManager::Instance();
    ObjectSet level;
    for (const auto& object : objects->gameObjects) {
        if (fixedObjects.count(object.get()) == 0) {
            level.insert(object.get());
        }
    }
    // Taken out of every list before any is released, so no registry is left
    // holding an object without its components.
    const auto levelObjects = objects->gameObjects;
    objects->Remove(level);
    UpdateManager::Instance()->Remove(level);
    RenderManager::Instance()->Remove(level);
    PhysicsManager::Instance()->Remove(level);
    InputManager::Instance()->Clear();
    GamePads::Instance()->ClearCallbacks();
    for (const auto& object : levelObjects) {
        if (level.count(object.get()) != 0) {
            object->ReleaseComponents();
        }
    }
    AssetManager::Instance()->ForgetMapPictures();
    for (const auto& bullet : objects->bullets) {
        bullet->active = false;
    }
}
