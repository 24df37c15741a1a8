/*
 * Builds each kind of game object through the factory and checks its name, tags, components,
 * values and memory, and which of the game's registries list it. The registries are shared by the
 * whole process and may hold objects from earlier tests, so the checks work with differences in
 * size and with the object added last. One table covers what all kinds have in common; the tests
 * after it look at the memory order of bullets, at the values particular to each kind and at a
 * layer that is refused.
 */
#include "world/GameObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "gameplay/Deflector.h"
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
#include "support/CapturedLog.h"

namespace {

using Sprites = std::vector<std::shared_ptr<sf::Sprite>>;

// Play area for bullets whose bounds don't matter to the test. The bullet's own test passes a
// different size, to see that the argument arrives.
const sf::Vector2f kPlayArea(1920.f, 1080.f);

// Which registries hold an object, or a component or body of it.
struct Listing {
    // The table and ListingOf fill these flags by position, so swapping two of them would still
    // compile and quietly change what every row means. The spawner's row, for example, has the
    // first and sixth set: objects and update.
    bool objects;
    bool players;
    bool bullets;
    bool draw;
    bool debug;
    bool update;
    bool physics;

    // A new flag has to be added here and to the output below as well, or two listings that differ
    // in it would count as equal.
    bool operator==(const Listing& other) const {
        return objects == other.objects && players == other.players && bullets == other.bullets &&
               draw == other.draw && debug == other.debug && update == other.update && physics == other.physics;
    }
};

// GoogleTest prints a listing through this when a comparison fails, so the message names the
// registries instead of showing raw bytes.
std::ostream& operator<<(std::ostream& out, const Listing& l) {
    return out << "objects " << l.objects << ", players " << l.players << ", bullets " << l.bullets << ", draw "
               << l.draw << ", debug " << l.debug << ", update " << l.update << ", physics " << l.physics;
}

template <typename List>
bool HoldsPartOf(const List& list, const std::shared_ptr<GameObject>& object) {
    // These registries hold components or bodies, not objects, so the entry's owner is compared.
    // One matching entry is enough; it doesn't tell how many parts of the object are listed.
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry->owner == object; });
}

bool Holds(const std::vector<std::shared_ptr<GameObject>>& list, const std::shared_ptr<GameObject>& object) {
    // Compares pointers, so another object with equal contents doesn't count.
    return std::find(list.begin(), list.end(), object) != list.end();
}

Listing ListingOf(const std::shared_ptr<GameObject>& object) {
    const GameObjectManager* objects = GameObjectManager::Instance();
    const RenderManager* render = RenderManager::Instance();
    // Objects, players, bullets and updates are kept as lists of objects; drawing, debug bodies
    // and physics are kept as lists of parts. That decides which of the two helpers each line
    // uses.
    return {Holds(objects->gameObjects, object),
            Holds(objects->players, object),
            Holds(objects->bullets, object),
            HoldsPartOf(render->renderComponents, object),
            HoldsPartOf(render->debugBodies, object),
            Holds(UpdateManager::Instance()->gameObjects, object),
            HoldsPartOf(PhysicsManager::Instance()->bodies, object)};
}

// Sizes of every registry, to see that a refused build adds nothing anywhere.
std::vector<std::size_t> RegistrySizes() {
    const GameObjectManager* objects = GameObjectManager::Instance();
    const RenderManager* render = RenderManager::Instance();
    return {objects->gameObjects.size(),       objects->players.size(),
            objects->bullets.size(),           render->renderComponents.size(),
            render->debugBodies.size(),        UpdateManager::Instance()->gameObjects.size(),
            PhysicsManager::Instance()->bodies.size()};
}

std::vector<std::type_index> ComponentTypes(const GameObject& object) {
    std::vector<std::type_index> types;
    for (const auto& component : object.components) {
        // Naming the component first gives typeid a plain reference to look at. It then reports
        // the class that was really built, not the base class the list is declared with.
        const Component& built = *component;
        types.emplace_back(typeid(built));
    }
    return types;
}

std::shared_ptr<GameObject> LastBuilt() {
    // Relies on the factory adding a new object at the end of the list. Call it right after a
    // build that succeeded: after a refused one it would return an older object, and on an empty
    // list back() is undefined.
    return GameObjectManager::Instance()->gameObjects.back();
}

// One row of the table. The build function receives the factory from the test, so all rows use the
// same arena and the test can ask it whether the object lies there.
struct KindCase {
    const char* kind;
    std::function<void(GameObjectFactory&)> build;
    const char* name;
    // The complete mask, compared for equality, so an extra tag fails as well as a missing one.
    int tags;
    // In the order in which they are attached, since the comparison is between whole vectors.
    std::vector<std::type_index> components;
    Listing listing;
};

}  // namespace

TEST(GameObjectFactory, BuildsEachKindWithItsNameTagsComponentsAndRegistries) {
    // Each mask shares the bit 0x2 and adds what sets the kind apart, so a player is 0x4 + 0x2 =
    // 0x6 and a bullet 0x10 + 0x2 = 0x12. The last row carries both layer bits, 0x100 and 0x200:
    // it keeps both in its tags but is named Background, so that bit decides the name.
    const std::vector<KindCase> cases = {
        {"player",
         [](GameObjectFactory& f) {
             f.CreatePlayer({10.f, 20.f}, {64.f, 64.f}, 0, 500.f, 2, std::make_shared<sf::Sprite>());
         },
         "Player",
         0x6,
         {typeid(SpriteComponent), typeid(PlayerController), typeid(RigidBodyComponent),
          typeid(CircleCollisionComponent), typeid(ScoreComponent), typeid(Deflector)},
         {true, true, false, true, true, true, true}},
        {"bullet",
         [](GameObjectFactory& f) { f.CreateBullet({16.f, 16.f}, kPlayArea, std::make_shared<sf::Sprite>()); },
         "Bullet",
         0x12,
         {typeid(SpriteComponent), typeid(ProjectileController), typeid(RigidBodyComponent),
          typeid(CircleCollisionComponent)},
         {true, false, true, true, true, true, true}},
        {"spawner",
         [](GameObjectFactory& f) { f.CreateSpawner({500.f, 40.f}, {0.f, 1.f}, 90.f); },
         "Spawner",
         0x22,
         {typeid(SpawnerController)},
         {true, false, false, false, false, true, false}},
        {"blocker",
         [](GameObjectFactory& f) { f.CreateBlocker({0.f, 0.f}, {1920.f, 32.f}); },
         "Blocker",
         0x42,
         {typeid(RigidBodyComponent), typeid(BoxCollisionComponent)},
         {true, false, false, false, true, true, true}},
        {"background layer",
         [](GameObjectFactory& f) { f.CreateLayer(0x102, Sprites{}, 0); },
         "Background",
         0x102,
         {typeid(LayerComponent)},
         {true, false, false, true, false, false, false}},
        {"foreground layer",
         [](GameObjectFactory& f) { f.CreateLayer(0x202, Sprites{}, 5); },
         "Foreground",
         0x202,
         {typeid(LayerComponent)},
         {true, false, false, true, false, false, false}},
        {"layer flagged both ways",
         [](GameObjectFactory& f) { f.CreateLayer(0x302, Sprites{}, 1); },
         "Background",
         0x302,
         {typeid(LayerComponent)},
         {true, false, false, true, false, false, false}},
    };
    GameObjectFactory factory;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::size_t before = GameObjectManager::Instance()->gameObjects.size();

        c.build(factory);

        // Exactly one more object must be listed before the last one is fetched, or the checks
        // below would look at the object of an earlier row.
        ASSERT_EQ(GameObjectManager::Instance()->gameObjects.size(), before + 1);
        const auto object = LastBuilt();
        EXPECT_EQ(object->name, c.name);
        EXPECT_EQ(object->tags, c.tags);
        // Building doesn't start an object; it stays inactive until something else activates it.
        EXPECT_FALSE(object->active);
        EXPECT_EQ(ComponentTypes(*object), c.components);
        EXPECT_TRUE(factory.Arena().Holds(object.get())) << "the object lies in the factory's arena";
        for (const auto& component : object->components) {
            // Each component must lead back to this very object, because the listing check finds
            // parts by their owner.
            EXPECT_EQ(component->owner, object);
            EXPECT_TRUE(factory.Arena().Holds(component.get())) << "each component lies in the factory's arena";
        }
        EXPECT_EQ(ListingOf(object), c.listing);
    }
}

// The frame's walks read a bullet's object, components and sprite one after
// another, bullet after bullet: built by one factory, they lie in that order.
TEST(GameObjectFactory, BulletsLieOneAfterAnotherEachWithItsSpriteAndComponents) {
    GameObjectFactory factory;
    std::vector<std::shared_ptr<GameObject>> bullets;
    std::vector<const void*> sprites;
    for (int i = 0; i < 3; ++i) {
        // The sprite is made by the factory before its bullet, which is what puts it in front of
        // the bullet in memory. A sprite from make_shared would lie somewhere else.
        const auto sprite = factory.Make<sf::Sprite>();
        sprites.push_back(sprite.get());
        factory.CreateBullet({16.f, 16.f}, kPlayArea, sprite);
        bullets.push_back(LastBuilt());
    }

    // Comparing unrelated pointers with < has no specified result, whereas std::less is guaranteed
    // to give a consistent order for them.
    const std::less<const void*> before;
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bullet " << i);
        EXPECT_TRUE(factory.Arena().Holds(sprites[i]));
        EXPECT_EQ(bullets[i]->GetComponent<SpriteComponent>()->sprite.get(), sprites[i]);
        EXPECT_TRUE(before(sprites[i], bullets[i].get()));
        // Follows the addresses through one bullet: sprite, object, then each component in turn.
        // After the loop it holds the last component, which must still lie before the next
        // bullet's sprite.
        const void* last = bullets[i].get();
        for (const auto& component : bullets[i]->components) {
            EXPECT_TRUE(before(last, component.get()));
            last = component.get();
        }
        // The last bullet has no successor to compare with.
        if (i + 1 < bullets.size()) {
            EXPECT_TRUE(before(last, sprites[i + 1]));
        }
    }
}

TEST(GameObjectFactory, PlayerIsACircleHalfAsWideAsItsPictureWithALightBody) {
    // The factory is a temporary that is gone after this statement, while the player is still read
    // through the registry. The object's memory therefore has to outlast the factory that made it.
    GameObjectFactory().CreatePlayer({100.f, 200.f}, {40.f, 60.f}, 2, 350.f, 3, std::make_shared<sf::Sprite>());
    const auto player = LastBuilt();

    EXPECT_EQ(player->getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_EQ(player->startPosition, sf::Vector2f(100.f, 200.f));
    EXPECT_EQ(player->GetComponent<SpriteComponent>()->layer, 3);
    const auto controller = player->GetComponent<PlayerController>();
    EXPECT_EQ(controller->playerId, 2);
    EXPECT_EQ(controller->speed, 350.f);
    EXPECT_EQ(controller->direction, sf::Vector2f(0.f, 0.f));
    const auto body = player->GetComponent<RigidBodyComponent>();
    EXPECT_EQ(body->mass, 0.25f);
    EXPECT_EQ(body->bounciness, 0.f);
    const auto collider = player->GetComponent<CircleCollisionComponent>();
    // Half the width: 40 / 2 = 20. The height differs on purpose, as it would give 30.
    EXPECT_EQ(collider->circle.radius, 20.f);
    EXPECT_FALSE(collider->disabled);
    // The link runs both ways: the body's list shares ownership of the collider, while the
    // collider refers back through a weak pointer, so the two don't keep each other alive.
    EXPECT_EQ(collider->body.lock(), body);
    EXPECT_EQ(body->colliders, (std::vector<std::shared_ptr<CollisionComponent>>{collider}));
    EXPECT_EQ(player->GetComponent<ScoreComponent>()->score, 0);
    const auto deflector = player->GetComponent<Deflector>();
    EXPECT_EQ(deflector->playerId, 2);
    // The table's draw flag is already satisfied by the player's sprite, so the deflector has to
    // be looked for by itself.
    const auto& drawn = RenderManager::Instance()->renderComponents;
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), deflector), drawn.end()) << "the ring is drawn";
}

TEST(GameObjectFactory, BulletWaitsOffScreenAndIsDrawnAtLayerTenAimedUp) {
    GameObjectFactory().CreateBullet({12.f, 30.f}, {800.f, 600.f}, std::make_shared<sf::Sprite>());
    const auto bullet = LastBuilt();

    // A bullet takes no position when it is built. It waits at a fixed spot left of and above the
    // play area, and its start position is the same spot.
    EXPECT_EQ(bullet->getPosition(), sf::Vector2f(-200.f, -200.f));
    EXPECT_EQ(bullet->startPosition, sf::Vector2f(-200.f, -200.f));
    EXPECT_EQ(bullet->GetComponent<SpriteComponent>()->layer, 10);
    const auto controller = bullet->GetComponent<ProjectileController>();
    EXPECT_EQ(controller->bounds, sf::Vector2f(800.f, 600.f));
    EXPECT_EQ(controller->speed, 1000.f);
    // The y axis points down, so -1 is up.
    EXPECT_EQ(controller->direction, sf::Vector2f(0.f, -1.f));
    const auto body = bullet->GetComponent<RigidBodyComponent>();
    EXPECT_EQ(body->mass, 1.f);
    const auto collider = bullet->GetComponent<CircleCollisionComponent>();
    // Half the width of 12; the height of 30 would give 15.
    EXPECT_EQ(collider->circle.radius, 6.f);
    EXPECT_EQ(body->colliders, (std::vector<std::shared_ptr<CollisionComponent>>{collider}));
}

TEST(GameObjectFactory, SpawnerStandsWhereItIsPutFacingTheGivenWay) {
    GameObjectFactory().CreateSpawner({640.f, 48.f}, {-1.f, 0.f}, 60.f);
    const auto spawner = LastBuilt();

    EXPECT_EQ(spawner->getPosition(), sf::Vector2f(640.f, 48.f));
    EXPECT_EQ(spawner->startPosition, sf::Vector2f(640.f, 48.f));
    const auto controller = spawner->GetComponent<SpawnerController>();
    EXPECT_EQ(controller->direction, sf::Vector2f(-1.f, 0.f));
    // The speed isn't an argument of CreateSpawner, so this checks the value it starts with.
    EXPECT_EQ(controller->speed, 0.f);
    // The angle is kept whole: 60 goes in and 60 is stored, not the half to either side.
    EXPECT_EQ(controller->fullAngle, 60.f);
}

TEST(GameObjectFactory, BlockerIsAPracticallyImmovableBoxOfTheGivenSize) {
    GameObjectFactory().CreateBlocker({64.f, 96.f}, {128.f, 32.f});
    const auto blocker = LastBuilt();

    EXPECT_EQ(blocker->startPosition, sf::Vector2f(64.f, 96.f));
    const auto body = blocker->GetComponent<RigidBodyComponent>();
    // Set against the player's mass of 0.25, this is so large that sharing out a collision by mass
    // leaves the blocker practically where it is.
    EXPECT_EQ(body->mass, 1e30f);
    EXPECT_EQ(body->bounciness, 0.f);
    const auto box = blocker->GetComponent<BoxCollisionComponent>();
    // Unlike the circles, which halve the width, the box takes both sides of the size unchanged.
    EXPECT_EQ(box->rect.width, 128.f);
    EXPECT_EQ(box->rect.height, 32.f);
    EXPECT_EQ(box->body.lock(), body);
    EXPECT_EQ(body->colliders, (std::vector<std::shared_ptr<CollisionComponent>>{box}));
}

TEST(GameObjectFactory, LayerKeepsItsTileSpritesInOrderAtTheOrigin) {
    // Three separate sprites, so that a changed order shows: they look alike but have different
    // addresses.
    const Sprites tiles = {std::make_shared<sf::Sprite>(), std::make_shared<sf::Sprite>(),
                           std::make_shared<sf::Sprite>()};
    GameObjectFactory().CreateLayer(ObjectTag::Foreground | ObjectTag::Level, tiles, 4);
    const auto layer = LastBuilt();

    EXPECT_EQ(layer->getPosition(), sf::Vector2f(0.f, 0.f));
    const auto component = layer->GetComponent<LayerComponent>();
    EXPECT_EQ(component->layer, 4);
    // Compares the pointers, so the layer must hold these same sprites in this order, not copies
    // of them.
    EXPECT_EQ(component->tileSprites, tiles);
}

TEST(GameObjectFactory, LayerThatIsNeitherBackgroundNorForegroundIsRefusedWithAWarning) {
    // Has to exist before the layers are requested, as the warnings are counted from what it
    // captured.
    const CapturedLog log;
    const std::string warning = std::string(CapturedLog::kStamp) +
                                "[WARNING][GameObjectFactory]Can't create layer since it's neither foreground nor "
                                "background!";
    GameObjectFactory factory;
    const auto sizesBefore = RegistrySizes();

    // None of the three has the background or foreground bit: one other tag, no tag at all, and
    // two other tags together.
    for (const int flags : std::vector<int>{ObjectTag::Level, 0, ObjectTag::Level | ObjectTag::Menu}) {
        factory.CreateLayer(flags, Sprites{std::make_shared<sf::Sprite>()}, 1);
    }

    // Compared after all three refusals, so an object or part registered by any of them would
    // show, even though the factory had already been given a sprite.
    EXPECT_EQ(RegistrySizes(), sizesBefore);
    // One warning for each refused layer; a repeated refusal is reported again.
    EXPECT_EQ(log.Count(warning), 3);
}
