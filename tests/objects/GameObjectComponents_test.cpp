/*
 * Checks what a GameObject holds right after construction and how it stores and finds its
 * components. AddComponent appends to a list, and GetComponent searches that list from the front
 * for the first entry that is of the requested class or derived from it. Because of this the order
 * of the AddComponent calls decides which component a lookup returns. Objects that get components
 * come from MakeObject, which also registers them with the manager, while those without components
 * are mostly built directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "rendering/LayerComponent.h"
#include "rendering/SpriteComponent.h"
#include "support/RecordingComponents.h"

namespace {

std::shared_ptr<GameObject> MakeObject(const std::string& name = "Player") {
    auto object = std::make_shared<GameObject>(name, ObjectTag::Level | ObjectTag::Player);
    // Registered, as the game registers every object it builds, so that the
    // registry frees the object and its components at exit.
    GameObjectManager::Instance()->Add(object);
    return object;
}

}  // namespace

// Relies on each test running in a fresh process: no object exists before it.
TEST(GameObject, IdsFollowConstructionOrderWhateverTheKind) {
    const GameObject player("Player", ObjectTag::Level | ObjectTag::Player);
    const GameObject bullet("Bullet", ObjectTag::Level | ObjectTag::Bullet, {5.f, 6.f});
    // An object on the heap takes its id from the same counter as the two on the stack.
    const auto blocker = std::make_shared<GameObject>("Blocker", ObjectTag::Level | ObjectTag::Blocker);

    EXPECT_EQ(player.id, 0);
    EXPECT_EQ(bullet.id, 1);
    EXPECT_EQ(blocker->id, 2);
}

TEST(GameObject, NewObjectIsInactiveAtTheOriginUnlessGivenAPosition) {
    const GameObject unplaced("Spawner", ObjectTag::Level | ObjectTag::Spawner);
    EXPECT_FALSE(unplaced.active);
    EXPECT_EQ(unplaced.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(unplaced.startPosition, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(unplaced.name, "Spawner");
    EXPECT_EQ(unplaced.tags, ObjectTag::Level | ObjectTag::Spawner);
    EXPECT_TRUE(unplaced.components.empty());

    const GameObject placed("Blocker", ObjectTag::Level | ObjectTag::Blocker, {120.f, -40.f});
    EXPECT_FALSE(placed.active);
    EXPECT_EQ(placed.getPosition(), sf::Vector2f(120.f, -40.f));
    // The given position is kept twice: as the current position, which moves with the object, and
    // as startPosition, which Reset() goes back to.
    EXPECT_EQ(placed.startPosition, sf::Vector2f(120.f, -40.f));
}

TEST(GameObject, ComponentsKeepTheOrderTheyWereAddedInAndTheirOwnOwner) {
    const auto object = MakeObject();
    const auto other = MakeObject("Other");
    const auto journal = std::make_shared<Journal>();
    const auto first = std::make_shared<UpdateRecorder>(object, "first", journal);
    // Built for other but added to object below, to show that AddComponent leaves the owner of a
    // component as it was.
    const auto foreign = std::make_shared<UpdateRecorder>(other, "foreign", journal);
    const auto last = std::make_shared<SpriteComponent>(1, object);

    object->AddComponent(first);
    object->AddComponent(foreign);
    object->AddComponent(last);

    // Stops the test on a wrong size, because the lines below index the list without a check of
    // their own.
    ASSERT_EQ(object->components.size(), 3u);
    EXPECT_EQ(object->components[0], first);
    EXPECT_EQ(object->components[1], foreign);
    EXPECT_EQ(object->components[2], last);
    EXPECT_EQ(foreign->owner, other);
}

TEST(GameObject, GetComponentFindsTheFirstComponentOfTheClassOrDerivedFromIt) {
    const auto object = MakeObject();
    const auto journal = std::make_shared<Journal>();
    const auto recorder = std::make_shared<UpdateRecorder>(object, "recorder", journal);
    const auto layer = std::make_shared<LayerComponent>(-1, object);
    const auto firstSprite = std::make_shared<SpriteComponent>(2, object);
    const auto secondSprite = std::make_shared<SpriteComponent>(3, object);
    object->AddComponent(recorder);
    object->AddComponent(layer);
    object->AddComponent(firstSprite);
    object->AddComponent(secondSprite);

    EXPECT_EQ(object->GetComponent<SpriteComponent>(), firstSprite);
    EXPECT_EQ(object->GetComponent<LayerComponent>(), layer);
    // Asking for a base class goes by list order too: the layer was added before both sprites, so
    // it is the one found.
    EXPECT_EQ(object->GetComponent<RenderComponent>(), layer);
    // The recorder was added first and each component matches this base class, so the search ends
    // at the front of the list.
    EXPECT_EQ(object->GetComponent<Component>(), recorder);
}

TEST(GameObject, GetComponentSharesTheComponentWithTheList) {
    const auto object = MakeObject();
    object->AddComponent(std::make_shared<SpriteComponent>(0, object));

    const auto found = object->GetComponent<SpriteComponent>();

    ASSERT_TRUE(found);
    // One reference is held by the object's list and one by found. The temporary from make_shared
    // is gone by now, so a lookup that kept a further reference would show up as 3.
    EXPECT_EQ(found.use_count(), 2);
    found->layer = 7;
    // A change made through found is visible in the list, so both point to one component and not
    // to a copy. The static cast is valid because the only component added is a SpriteComponent.
    EXPECT_EQ(std::static_pointer_cast<SpriteComponent>(object->components.front())->layer, 7);
}

TEST(GameObject, GetComponentIsEmptyWhenNoComponentMatches) {
    const auto bare = MakeObject("Bare");
    EXPECT_FALSE(bare->GetComponent<Component>());

    const auto drawnOnly = MakeObject("Drawn");
    drawnOnly->AddComponent(std::make_shared<SpriteComponent>(0, drawnOnly));
    // This time the list is not empty, so the search has to compare types and run off the end
    // before it returns an empty pointer.
    EXPECT_FALSE(drawnOnly->GetComponent<LayerComponent>());
    EXPECT_FALSE(drawnOnly->GetComponent<UpdateRecorder>());
}
