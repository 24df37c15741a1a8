/*
 * Builds game objects out of components and hands each to the managers that run it: the object
 * list, plus drawing, updating and physics as its kind needs. Each Create method makes the object
 * first, since the components are built with it, then attaches them and registers last, so the
 * managers are handed assembled objects. Players and bullets share one registration step; the
 * others register themselves, because they lack a sprite or a body.
 */
#include "world/GameObjectFactory.h"

#include "core/Debug.h"
#include "gameplay/Deflector.h"
#include "gameplay/HitBurst.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ProjectileController.h"
#include "gameplay/ScoreComponent.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/LayerComponent.h"
#include "rendering/RenderManager.h"
#include "rendering/SpriteComponent.h"

namespace {

// A quarter of a bullet's mass; changing either one alters the ratio between the two.
const float kPlayerMass = 0.25f;
const float kBulletMass = 1.f;
// Practically immovable.
const float kBlockerMass = 1e30f;
const float kNoBounce = 0.f;
// Higher layers are drawn over lower ones: bullets at 10, deflect rings at 15, hit flashes at 20.
// A player's sprite has no constant here, as its layer comes from the caller.
const int kBulletLayer = 10;
// Over the bullets it turns away, under the hit flashes.
const int kDeflectRingLayer = 15;
const int kHitBurstLayer = 20;
// Left of and above the origin, where a new bullet lies until something moves it.
const sf::Vector2f kOffScreen(-200.f, -200.f);

// Hands the component back, so that making it and setting its sprite fit in one expression.
std::shared_ptr<SpriteComponent> WithSprite(std::shared_ptr<SpriteComponent> component,
                                            std::shared_ptr<sf::Sprite> sprite) {
    component->SetSprite(std::move(sprite));
    return component;
}

}  // namespace

// The managers are looked up once and kept, so every object this factory makes is registered with
// the same ones.
GameObjectFactory::GameObjectFactory()
    : gameObjectManager(GameObjectManager::Instance()),
      physicsManager(PhysicsManager::Instance()),
      renderManager(RenderManager::Instance()),
      updateManager(UpdateManager::Instance()),
      arena(std::make_shared<ObjectArena>()) {}

void GameObjectFactory::CreatePlayer(sf::Vector2f position, sf::Vector2f size, int playerId, float speed, int layer,
                                     std::shared_ptr<sf::Sprite> sprite) {
    auto object = Make<GameObject>("Player", ObjectTag::Level | ObjectTag::Player, position);
    auto spriteComponent = WithSprite(Make<SpriteComponent>(layer, object), std::move(sprite));
    auto controller = Make<PlayerController>(object, playerId, speed);
    auto body = Make<RigidBodyComponent>(object, kNoBounce, kPlayerMass);
    // The radius is half the width alone, and the height plays no part: a size of 64 by 80 gives a
    // circle of radius 32.
    auto collider = Make<CircleCollisionComponent>(false, object, body, size.x * 0.5f);
    auto score = Make<ScoreComponent>(object);
    auto deflector = Make<Deflector>(kDeflectRingLayer, object, playerId);
    object->AddComponent(spriteComponent);
    object->AddComponent(controller);
    object->AddComponent(body);
    object->AddComponent(collider);
    object->AddComponent(score);
    object->AddComponent(deflector);
    // The collider belongs to the object as a component, but the body has to be given it
    // separately; bullets and blockers need the same pair of calls.
    body->AddCollider(collider);

    RegisterMovingObject(object, spriteComponent, body);
    // The shared registration passes on only the sprite and the body, so the deflector, drawn on a
    // layer of its own, has to be added here.
    renderManager->Add(deflector);
}

// Takes no position, unlike the other solid objects, because a bullet starts off screen; `bounds`
// is passed on to its controller.
void GameObjectFactory::CreateBullet(sf::Vector2f size, sf::Vector2f bounds, std::shared_ptr<sf::Sprite> sprite) {
    auto object = Make<GameObject>("Bullet", ObjectTag::Level | ObjectTag::Bullet, kOffScreen);
    auto spriteComponent = WithSprite(Make<SpriteComponent>(kBulletLayer, object), std::move(sprite));
    auto controller = Make<ProjectileController>(object, bounds);
    auto body = Make<RigidBodyComponent>(object, kNoBounce, kBulletMass);
    auto collider = Make<CircleCollisionComponent>(false, object, body, size.x * 0.5f);
    object->AddComponent(spriteComponent);
    object->AddComponent(controller);
    object->AddComponent(body);
    object->AddComponent(collider);
    body->AddCollider(collider);

    RegisterMovingObject(object, spriteComponent, body);
}

// Call it once the components are attached and the body has its collider. The body goes to two
// managers: to rendering for its outline and to physics for its movement.
void GameObjectFactory::RegisterMovingObject(const std::shared_ptr<GameObject>& object,
                                             const std::shared_ptr<SpriteComponent>& sprite,
                                             const std::shared_ptr<RigidBodyComponent>& body) {
    gameObjectManager->Add(object);
    renderManager->Add(sprite);
    renderManager->AddOutlined(body);
    updateManager->Add(object);
    physicsManager->AddBody(body);
}

// A spawner has neither sprite nor body, so it is updated but never handed to rendering or physics
// here.
void GameObjectFactory::CreateSpawner(sf::Vector2f position, sf::Vector2f facing, float fullAngle) {
    auto object = Make<GameObject>("Spawner", ObjectTag::Level | ObjectTag::Spawner, position);
    object->AddComponent(Make<SpawnerController>(object, facing, fullAngle));
    object->setPosition(position);

    gameObjectManager->Add(object);
    updateManager->Add(object);
}

// A blocker has no sprite, so only its body goes to the render manager, for the outline. The box
// takes both sides of `size`, where the round colliders use the width alone.
void GameObjectFactory::CreateBlocker(sf::Vector2f position, sf::Vector2f size) {
    auto object = Make<GameObject>("Blocker", ObjectTag::Level | ObjectTag::Blocker, position);
    auto body = Make<RigidBodyComponent>(object, kNoBounce, kBlockerMass);
    auto box = Make<BoxCollisionComponent>(false, size, object, body);
    body->AddCollider(box);
    object->AddComponent(body);
    object->AddComponent(box);

    gameObjectManager->Add(object);
    renderManager->AddOutlined(body);
    updateManager->Add(object);
    physicsManager->AddBody(body);
}

// The flags become the object's tags just as they are; no Level tag is added here, so a caller
// that wants one must include it. Without a background or foreground flag nothing is made, and the
// sprites passed in are dropped.
void GameObjectFactory::CreateLayer(int layerFlags, std::vector<std::shared_ptr<sf::Sprite>> tileSprites, int layer) {
    if (!(layerFlags & (ObjectTag::Background | ObjectTag::Foreground))) {
        Debug::Log<GameObjectFactory>("Can't create layer since it's neither foreground nor background!",
                                      LogLevel::Warning);
        return;
    }
    // With both flags set, the name is "Background".
    const char* name = layerFlags & ObjectTag::Background ? "Background" : "Foreground";
    auto object = Make<GameObject>(name, layerFlags);
    auto component = Make<LayerComponent>(layer, object);
    // The sprites must be in place before the triangles are built.
    component->tileSprites = std::move(tileSprites);
    component->BuildTriangles();
    object->AddComponent(component);

    gameObjectManager->Add(object);
    renderManager->Add(component);
}

// The one Create method that returns what it made, so the caller can hold on to the same burst
// that is drawn. It has no body, so physics is not told of it.
std::shared_ptr<HitBurst> GameObjectFactory::CreateHitBurst() {
    // No tag: entering play neither resets nor shows it; a hit does.
    auto object = Make<GameObject>("HitBurst", 0);
    auto burst = Make<HitBurst>(kHitBurstLayer, object);
    object->AddComponent(burst);

    gameObjectManager->Add(object);
    renderManager->Add(burst);
    updateManager->Add(object);
    return burst;
}
