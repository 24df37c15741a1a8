/*
 * Checks that Init links a controller to the rigid body on its own object, and that it still
 * succeeds, leaving the link empty, when there is none.
 */
#include "gameplay/ControllerComponent.h"

#include <gtest/gtest.h>

#include "gameplay/ProjectileController.h"
#include "gameplay/SpawnerController.h"
#include "objects/GameObjectManager.h"
#include "support/PhysicsScene.h"
#include "world/GameObjectFactory.h"

namespace {

TEST(ControllerInitTest, AControllerFindsItsOwnersBody) {
    PhysicsScene scene;
    const Bullet bullet = scene.AddBullet({0.f, 0.f});
    const auto controller = bullet.object->GetComponent<ProjectileController>();
    // Empty before Init, so the match below can only come from Init.
    ASSERT_FALSE(controller->rigidBody);

    EXPECT_TRUE(controller->Init());
    EXPECT_EQ(controller->rigidBody, bullet.body);
}

TEST(ControllerInitTest, AControllerOnAnObjectWithoutABodyStillInitialises) {
    GameObjectFactory().CreateSpawner({10.f, 10.f}, {0.f, 1.f}, 90.f);
    // The spawner just created is the last object in the manager's list.
    const auto controller = GameObjectManager::Instance()->gameObjects.back()->GetComponent<SpawnerController>();

    EXPECT_TRUE(controller->Init());
    EXPECT_FALSE(controller->rigidBody);
}

}  // namespace
