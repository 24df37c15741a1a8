/*
 * Exercises a rigid body directly, without a physics pass: its inverse mass after construction,
 * its colliders after Update, its forces and motion after ResetMotion, and the outcome of
 * OnCollision. The collision cases share one parameterised test: a table row picks two kinds of
 * body, the fixture builds them in its own scene, and the log and the active flags are read back
 * after a single call.
 */
#include "physics/RigidBodyComponent.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "objects/ObjectTag.h"
#include "support/PhysicsScene.h"
#include "support/TempGameTree.h"

namespace {

struct MassCase {
    float mass;
    float inverseMass;
};

TEST(RigidBodyTest, InverseMassIsComputedOnceFromTheMass) {
    // A mass of 0.25 must give 4, and a mass of zero must give infinity rather than some clamped
    // value. EXPECT_FLOAT_EQ accepts equal infinities and allows the others a small rounding
    // difference.
    const std::vector<MassCase> cases = {
        {0.25f, 4.f},
        {1.f, 1.f},
        {1e30f, 1e-30f},
        {0.f, std::numeric_limits<float>::infinity()},
    };
    for (const MassCase& c : cases) {
        SCOPED_TRACE(c.mass);
        const RigidBodyComponent body(std::make_shared<GameObject>("Body", ObjectTag::Level), 0.f, c.mass);
        EXPECT_FLOAT_EQ(body.inverseMass, c.inverseMass);
    }
}

TEST(RigidBodyTest, UpdateBringsEveryColliderToTheOwner) {
    PhysicsScene scene;
    const Player player = scene.AddPlayer({100.f, 100.f});
    auto box = std::make_shared<BoxCollisionComponent>(false, sf::Vector2f(10.f, 10.f), player.object, player.body);
    player.body->AddCollider(box);
    player.object->setPosition(300.f, 400.f);

    // With a time step of zero no motion enters the result: both colliders must stand exactly at
    // the owner's (300, 400), and the box must keep its 10 by 10 size.
    player.body->Update(0.f);

    EXPECT_EQ(player.collider->circle.position, sf::Vector2f(300.f, 400.f));
    EXPECT_EQ(box->rect, sf::FloatRect(300.f, 400.f, 10.f, 10.f));
}

TEST(RigidBodyTest, ResetMotionLeavesTheBodyAtRestWithoutForces) {
    PhysicsScene scene;
    const auto body = scene.AddPlayer({100.f, 100.f}).body;
    body->AddPersistentForce({1.f, 2.f});
    body->AddStepForce({3.f, 4.f});
    body->acceleration = {5.f, 6.f};
    body->velocity = {7.f, 8.f};

    body->ResetMotion();

    EXPECT_TRUE(body->forces.empty());
    EXPECT_TRUE(body->pendingForces.empty());
    EXPECT_EQ(body->acceleration, sf::Vector2f());
    EXPECT_EQ(body->velocity, sf::Vector2f());
}

enum class Kind { Player, Bullet, Blocker };

// The body of kind own receives the OnCollision call and other is its argument; the two flags are
// what each object's active must be afterwards.
struct CollisionCase {
    std::string name;
    Kind own;
    Kind other;
    std::string report;
    bool ownActive;
    bool otherActive;
};

// Each pairing appears in both directions, because the report names the called body first while
// the outcome must not depend on the direction: a player meeting a bullet goes inactive from
// either side.
const std::vector<CollisionCase> kCollisionCases = {
    {"PlayerHitByABullet", Kind::Player, Kind::Bullet, "Collision between Player and Bullet", false, true},
    {"BulletHittingAPlayer", Kind::Bullet, Kind::Player, "Collision between Bullet and Player", true, false},
    {"PlayerAgainstABlocker", Kind::Player, Kind::Blocker, "Collision between Player and Blocker", true, true},
    {"BlockerAgainstAPlayer", Kind::Blocker, Kind::Player, "Collision between Blocker and Player", true, true},
};

void PrintTo(const CollisionCase& c, std::ostream* os) {
    *os << c.name;
}

class OnCollisionTest : public ::testing::TestWithParam<CollisionCase> {
protected:
    // Fixture members are constructed before SetUp runs, so the temporary tree already exists when
    // Debug starts. A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(Debug::Init()); }

    PhysicsPiece<CollisionComponent> Add(Kind kind) {
        switch (kind) {
        case Kind::Player: return Generic(scene.AddPlayer({100.f, 100.f}));
        case Kind::Bullet: return Generic(scene.AddBullet({110.f, 110.f}));
        case Kind::Blocker: return Generic(scene.AddBlocker({90.f, 90.f}, {50.f, 50.f}));
        }
        // Reached only by a value outside the enumerators; without it control could run off the
        // end of the function.
        return {};
    }

    // Declared ahead of the scene, so it is built first and outlives it.
    TempGameTree tree;
    PhysicsScene scene;

private:
    // Pieces with different collider types are unrelated types, so each is rebuilt around the base
    // collider pointer to give Add one return type.
    template <typename Collider>
    static PhysicsPiece<CollisionComponent> Generic(const PhysicsPiece<Collider>& piece) {
        return {piece.object, piece.body, piece.collider};
    }
};

TEST_P(OnCollisionTest, ReportsThePairAndTakesOnlyAHitPlayerOutOfPlay) {
    const CollisionCase& c = GetParam();
    const auto own = Add(c.own);
    const auto other = Add(c.other);
    // Both bodies get the same non-zero velocity, so a collision that stopped or deflected either
    // would show.
    const sf::Vector2f velocity(12.f, -3.f);
    own.body->velocity = velocity;
    other.body->velocity = velocity;

    own.body->OnCollision(other.body);

    EXPECT_EQ(CollisionReports(tree.ReadLog()), std::vector<std::string>{c.report});
    EXPECT_EQ(own.object->active, c.ownActive);
    EXPECT_EQ(other.object->active, c.otherActive);
    EXPECT_EQ(own.body->velocity, velocity);
    EXPECT_EQ(other.body->velocity, velocity);
}

INSTANTIATE_TEST_SUITE_P(Pairs, OnCollisionTest, ::testing::ValuesIn(kCollisionCases),
                         [](const ::testing::TestParamInfo<CollisionCase>& info) { return info.param.name; });

}  // namespace
