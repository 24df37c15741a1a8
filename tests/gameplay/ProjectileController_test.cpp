/*
 * Checks how a pooled bullet is launched, leaves play and changes hands after a deflection. Each
 * test builds its bullets through the real factory and the shared object manager, then drives the
 * controller directly and reads the outcome from the rigid body, the sprite and the object's
 * active flag. The tests call the controller's own Update and not the body's, so a bullet stays
 * where a test puts it and the bounds can be checked at exact positions.
 */
#include "gameplay/ProjectileController.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/SpriteComponent.h"
#include "world/GameObjectFactory.h"

namespace {

const sf::Vector2f kBulletSize(16.f, 16.f);
const sf::Vector2f kPlayArea(1920.f, 1080.f);
const float kTolerance = 1e-3f;

struct PooledBullet {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<ProjectileController> controller;
    std::shared_ptr<RigidBodyComponent> body;
};

// A bullet from the factory, initialised as start-up does, flying in play.
PooledBullet MakeBullet() {
    GameObjectFactory().CreateBullet(kBulletSize, kPlayArea, std::make_shared<sf::Sprite>());
    PooledBullet bullet;
    // The new bullet is taken as the last in the shared list, so it is the right one even if
    // earlier rounds of a loop left theirs there.
    bullet.object = GameObjectManager::Instance()->bullets.back();
    bullet.controller = bullet.object->GetComponent<ProjectileController>();
    bullet.body = bullet.object->GetComponent<RigidBodyComponent>();
    bullet.object->InitComponents();
    // The bounds test sees a bullet leave play as active turning false, so it has to start out
    // true.
    bullet.object->active = true;
    return bullet;
}

void ExpectNear(sf::Vector2f actual, sf::Vector2f expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

struct FireCase {
    const char* what;
    sf::Vector2f given;
    sf::Vector2f direction;
    sf::Vector2f force;
};

struct BoundsCase {
    const char* what;
    sf::Vector2f position;
    bool inPlay;
};

}  // namespace

TEST(ProjectileController, FireReplacesTheLaunchForceWithTheNormalisedDirectionTimesItsSpeed) {
    // (3, 4) has length 5, so it becomes (0.6, 0.8) and, at 1000 for each unit, pushes with (600,
    // 800). (0.5, 0) is not stretched to length 1, so it gets only half the push, 500.
    const std::vector<FireCase> cases = {
        {"no direction gives no push", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}},
        {"long direction is rescaled", {3.f, 4.f}, {0.6f, 0.8f}, {600.f, 800.f}},
        {"short direction keeps its length", {0.5f, 0.f}, {0.5f, 0.f}, {500.f, 0.f}},
        {"unit direction", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1000.f}},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PooledBullet bullet = MakeBullet();
        // A force left over from before the shot. If Fire added to the list instead of replacing
        // it, the size below would be 2.
        bullet.body->AddPersistentForce({-70.f, 30.f});

        bullet.controller->Fire(c.given);

        ExpectNear(bullet.controller->direction, c.direction);
        // This has to stop the round on failure, because front() on an empty list is undefined.
        ASSERT_EQ(bullet.body->forces.size(), 1u);
        ExpectNear(bullet.body->forces.front(), c.force);
    }
}

TEST(ProjectileController, FiringAgainKeepsTheVelocityLeftFromTheLastFlight) {
    const PooledBullet bullet = MakeBullet();
    bullet.body->velocity = {120.f, -40.f};

    bullet.controller->Fire({1.f, 0.f});
    bullet.controller->Fire({0.f, -1.f});

    // Compared exactly, because Fire must leave the velocity alone and not work it out anew.
    EXPECT_EQ(bullet.body->velocity, sf::Vector2f(120.f, -40.f));
    ASSERT_EQ(bullet.body->forces.size(), 1u);
    ExpectNear(bullet.body->forces.front(), {0.f, -1000.f});
}

TEST(ProjectileController, BulletLeavesPlayOnlyWhenPastTheBorderOfThePlayArea) {
    // The border itself still counts as in play: x = 1920 stays and x = 1920.01 leaves. A step of
    // 0.01 is still well apart from its neighbour in a float of this size.
    const std::vector<BoundsCase> cases = {
        {"top-left corner", {0.f, 0.f}, true},
        {"right border", {1920.f, 500.f}, true},
        {"bottom-right corner", {1920.f, 1080.f}, true},
        {"just past the right border", {1920.01f, 500.f}, false},
        {"just past the bottom border", {500.f, 1080.01f}, false},
        {"just past the left border", {-0.01f, 500.f}, false},
        {"just past the top border", {500.f, -0.01f}, false},
        {"where the pool parks it", {-200.f, -200.f}, false},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PooledBullet bullet = MakeBullet();
        bullet.object->setPosition(c.position);

        bullet.controller->Update(1.f / 60.f);

        EXPECT_EQ(bullet.object->active, c.inPlay);
        // Leaving play only clears the flag; the controller does not move the bullet in the same
        // call.
        EXPECT_EQ(bullet.object->getPosition(), c.position);
    }
}

TEST(ProjectileController, ADeflectedBulletIsItsDeflectorsUntilItLeavesPlayOrATurretFiresItAgain) {
    const sf::Color tint(58, 124, 232);
    struct Case {
        const char* what;
        std::function<void(PooledBullet&)> release;
    };
    const std::vector<Case> cases = {
        {"leaving at the right edge", [](PooledBullet& b) { b.object->setPosition(1920.5f, 500.f); }},
        {"leaving at the top edge", [](PooledBullet& b) { b.object->setPosition(500.f, -0.5f); }},
        {"fired again by a turret", [](PooledBullet& b) { b.controller->Fire({1.f, 0.f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PooledBullet bullet = MakeBullet();
        bullet.object->setPosition(500.f, 500.f);
        bullet.body->velocity = {0.f, 200.f};
        // The bullet flies down at speed 200. Deflect keeps the speed, drops the old heading and
        // applies the factor: 200 * 1.25 = 250 along (0, -1), which gives (0, -250).
        bullet.controller->Deflect({0.f, -1.f}, 1.25f, 1, tint);
        const auto sprite = bullet.object->GetComponent<SpriteComponent>()->sprite;
        ASSERT_EQ(bullet.controller->shooter, 1);
        ASSERT_EQ(sprite->getColor(), tint);
        ExpectNear(bullet.body->velocity, {0.f, -250.f});
        // An Update in the middle of the play area must not end the ownership, or the checks after
        // the release would pass for the wrong reason.
        bullet.controller->Update(1.f / 60.f);
        ASSERT_EQ(bullet.controller->shooter, 1) << "still in play, still owned";

        c.release(bullet);
        // In the two leaving cases this Update notices the position. In the third the bullet still
        // stands at (500, 500), so there the release must come from Fire.
        bullet.controller->Update(1.f / 60.f);

        EXPECT_EQ(bullet.controller->shooter, ProjectileController::kNoShooter);
        EXPECT_EQ(sprite->getColor(), sf::Color::White);
    }
}
