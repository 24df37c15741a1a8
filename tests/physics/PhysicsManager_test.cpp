/*
 * Checks the physics manager, from a single step up to several seconds of play. A scene places
 * players, bullets and blockers, Step runs one pass, and the tests read back positions,
 * velocities, recorded contacts and the collision reports in the log. The results describe a pass
 * that tests pairs in body order, resolves contacts and then moves the active bodies, cutting a
 * player's move short at blockers and at the play area's edges. Advance turns frame times into
 * steps through an accumulator. Forces and velocities have to be set before the step that should
 * use them.
 */
#include "physics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "objects/ObjectTag.h"
#include "physics/RigidBodyComponent.h"
#include "physics/ShapeOverlap.h"
#include "support/PhysicsScene.h"
#include "support/ReleaseProbe.h"
#include "support/TempGameTree.h"

namespace {

const float kFrame = 1.f / 60.f;
const float kTolerance = 1e-4f;
const sf::Vector2f kPlayerStart(300.f, 300.f);
// Where kPlayerStart puts the player's centre (its circle's reference point plus its radius).
const sf::Vector2f kPlayerCentre(332.f, 332.f);

void ExpectNear(sf::Vector2f actual, sf::Vector2f expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// Every test writes the game's log into a tree of its own, so the collision
// reports can be read back.
class PhysicsPassTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the log is opened with the test's own tree in place. A
    // failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(Debug::Init()); }

    std::vector<std::string> Reports() const { return CollisionReports(tree.ReadLog()); }

    // Members are built in this order and destroyed in reverse, so the tree exists for as long as
    // the scene does.
    TempGameTree tree;
    PhysicsScene scene;
};

TEST_F(PhysicsPassTest, OneIntegrationStepSumsForcesDampsVelocityAndMovesOwnerAndColliders) {
    const Player player = scene.AddPlayer({100.f, 100.f});
    player.body->velocity = {10.f, 5.f};
    player.body->AddPersistentForce({2.f, 0.f});
    player.body->AddPersistentForce({1.f, 1.f});
    player.body->AddStepForce({3.f, -1.f});

    // The new, damped velocity moves the body, not the old one: 100 + 20.9 * 0.5 = 110.45 and 100
    // + 4.75 * 0.5 = 102.375.
    scene.physics.Step(0.5f);

    // Sum (6, 0) times the inverse mass 4; v = ((10, 5) + (24, 0) * 0.5) * 0.95.
    ExpectNear(player.body->acceleration, {24.f, 0.f});
    ExpectNear(player.body->velocity, {20.9f, 4.75f});
    const sf::Vector2f moved(110.45f, 102.375f);
    ExpectNear(player.object->getPosition(), moved);
    ExpectNear(player.collider->circle.position, moved);
    ExpectNear(player.collider->GetShape().getPosition(), moved);
    // The step uses up the pending force (3, -1), while the two persistent ones stay for the next
    // step.
    EXPECT_EQ(player.body->forces.size(), 2u);
    EXPECT_TRUE(player.body->pendingForces.empty());
}

// The fixed step's ticks are shorter than the frames the damping was tuned
// at: with a damping step, a coasting body slows by the same share per second
// whatever the length of the steps; without one, every step takes 5 % off.
TEST_F(PhysicsPassTest, ADampingStepSlowsBodiesAlikePerSecondWhateverTheStepLength) {
    struct Case {
        float dampingStep;
        float stepLength;
        int steps;
        float speedAfter;
    };
    const float tuned = 1.f / 60.f;
    // With a damping step of 1/60 the share kept is 0.95 to the power of the step length over
    // 1/60: 0.95^2 = 0.9025 for one step of 1/30, and 0.95^0.25 for each of eight steps of 1/240,
    // which multiply to the same 0.9025. A damping step of zero keeps 0.95 at either length.
    const std::vector<Case> cases = {
        {tuned, 1.f / 30.f, 1, 600.f * 0.9025f},  {tuned, 1.f / 60.f, 2, 600.f * 0.9025f},
        {tuned, 1.f / 120.f, 4, 600.f * 0.9025f}, {tuned, 1.f / 240.f, 8, 600.f * 0.9025f},
        {0.f, 1.f / 240.f, 1, 600.f * 0.95f},     {0.f, 1.f / 30.f, 1, 600.f * 0.95f},
    };
    const Player player = scene.AddPlayer({100.f, 100.f});
    for (const Case& c : cases) {
        scene.physics.dampingStep = c.dampingStep;
        player.body->velocity = {600.f, 0.f};
        for (int step = 0; step < c.steps; ++step) {
            scene.physics.Step(c.stepLength);
        }
        EXPECT_NEAR(player.body->velocity.x, c.speedAfter, 1e-2f)
            << "damping step " << c.dampingStep << ", " << c.steps << " steps of " << c.stepLength;
    }
    // Tests here that expect a flat 0.95 per step, such as the one with a step of 0.5, need this
    // to be zero.
    scene.physics.dampingStep = 0.f;
}

TEST_F(PhysicsPassTest, AStepForceActsInOneStepAndAPersistentForceInEveryStepUntilCleared) {
    const float step = 0.1f;
    const Player once = scene.AddPlayer({100.f, 100.f});
    const Player always = scene.AddPlayer({600.f, 100.f});
    // 25 pixels per second² times the inverse mass 4.
    once.body->AddStepForce({25.f, 0.f});
    always.body->AddPersistentForce({25.f, 0.f});

    // Both gain 25 * 4 * 0.1 = 10 and keep 95 % of it: 9.5.
    scene.physics.Step(step);
    EXPECT_NEAR(once.body->velocity.x, 9.5f, kTolerance);
    EXPECT_NEAR(always.body->velocity.x, 9.5f, kTolerance);

    // One body just coasts, 9.5 * 0.95 = 9.025, while the other gains 10 more before damping: (9.5
    // + 10) * 0.95 = 18.525.
    scene.physics.Step(step);
    EXPECT_NEAR(once.body->velocity.x, 9.025f, kTolerance);
    EXPECT_NEAR(always.body->velocity.x, 18.525f, kTolerance);

    // Clearing removes the force but not the speed already gained: 18.525 * 0.95 = 17.59875.
    always.body->ClearPersistentForces();
    scene.physics.Step(step);
    EXPECT_NEAR(once.body->velocity.x, 8.57375f, kTolerance);
    EXPECT_NEAR(always.body->velocity.x, 17.59875f, kTolerance);
}

TEST_F(PhysicsPassTest, InactiveObjectsAreNeitherTestedNorMovedAndKeepTheirPendingForces) {
    const Player player = scene.AddPlayer(kPlayerStart);
    const Bullet bullet = scene.AddBullet(kPlayerCentre);
    const Blocker blocker = scene.AddBlocker({340.f, 300.f}, {50.f, 64.f});
    player.body->velocity = {30.f, 0.f};
    player.body->AddStepForce({100.f, 0.f});
    // Bullet and blocker both overlap the player, so with the flags set the step would report
    // collisions; clearing them is what keeps it quiet.
    for (const auto& object : {player.object, bullet.object, blocker.object}) {
        object->active = false;
    }

    scene.physics.Step(kFrame);

    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(scene.physics.collisions.empty());
    EXPECT_EQ(player.object->getPosition(), kPlayerStart);
    EXPECT_EQ(player.body->velocity, sf::Vector2f(30.f, 0.f));
    ASSERT_EQ(player.body->pendingForces.size(), 1u);

    // Only the player wakes, so it has nothing to collide with. The force kept from before the
    // first step now acts: (30 + 100 * 4 / 60) * 0.95 = 34.8, whereas damping alone would leave
    // 28.5.
    player.object->active = true;
    scene.physics.Step(kFrame);
    EXPECT_TRUE(player.body->pendingForces.empty());
    EXPECT_GT(player.body->velocity.x, 30.f);
}

enum class Kind { Player, Bullet, Blocker };

struct Entry {
    Kind kind;
    std::string name;
};

// Every entry overlaps a player placed at kPlayerStart: players at the same
// place, bullets with their corner on its centre, blockers across its
// right-hand side (overlap 24).
std::shared_ptr<GameObject> AddOverlapping(PhysicsScene& scene, const Entry& entry) {
    switch (entry.kind) {
    case Kind::Player: return scene.AddPlayer(kPlayerStart, entry.name).object;
    case Kind::Bullet: return scene.AddBullet(kPlayerCentre, entry.name).object;
    case Kind::Blocker: return scene.AddBlocker({340.f, 300.f}, {50.f, 64.f}, entry.name).object;
    }
    return nullptr;
}

struct UntestedPairCase {
    std::string name;
    Entry first;
    Entry second;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. It makes a failing case show its name instead of the raw bytes of the struct.
void PrintTo(const UntestedPairCase& c, std::ostream* os) {
    *os << c.name;
}

class UntestedPairTest : public PhysicsPassTest, public ::testing::WithParamInterface<UntestedPairCase> {};

TEST_P(UntestedPairTest, OverlappingBodiesOfTheseKindsAreNeitherReportedNorPushedApart) {
    const auto first = AddOverlapping(scene, GetParam().first);
    const auto second = AddOverlapping(scene, GetParam().second);
    const sf::Vector2f firstStart = first->getPosition();
    const sf::Vector2f secondStart = second->getPosition();

    scene.physics.Step(kFrame);

    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(scene.physics.collisions.empty());
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(second->active);
    EXPECT_EQ(first->getPosition(), firstStart);
    EXPECT_EQ(second->getPosition(), secondStart);
}

INSTANTIATE_TEST_SUITE_P(
    SameKindOrBulletAndBlocker, UntestedPairTest,
    ::testing::Values(UntestedPairCase{"TwoPlayers", {Kind::Player, "Player"}, {Kind::Player, "Player"}},
                      UntestedPairCase{"TwoBullets", {Kind::Bullet, "Bullet"}, {Kind::Bullet, "Bullet"}},
                      UntestedPairCase{"TwoBlockers", {Kind::Blocker, "Blocker"}, {Kind::Blocker, "Blocker"}},
                      UntestedPairCase{"BulletThenBlocker", {Kind::Bullet, "Bullet"}, {Kind::Blocker, "Blocker"}},
                      UntestedPairCase{"BlockerThenBullet", {Kind::Blocker, "Blocker"}, {Kind::Bullet, "Bullet"}}),
    [](const ::testing::TestParamInfo<UntestedPairCase>& info) { return info.param.name; });

// The order of bodies is the order they are added in, and with it the order of the pairs. The
// contacts field counts entries in the manager's collisions, where overlaps of player and blocker
// land but bullet hits do not.
struct ReportOrderCase {
    std::string name;
    std::vector<Entry> bodies;
    std::vector<std::string> reports;
    std::size_t contacts;
};

// The first body's active flag is read once per outer iteration, the second's
// for every pair.
const std::vector<ReportOrderCase> kReportOrderCases = {
    {"PlayerHitAsSecondBodyIsSkippedInLaterPairs",
     {{Kind::Bullet, "Bullet1"}, {Kind::Bullet, "Bullet2"}, {Kind::Player, "Player"}, {Kind::Blocker, "Blocker"}},
     {"Collision between Bullet1 and Player"},
     0},
    {"PlayerHitAsFirstBodyIsStillTestedAgainstLaterBodies",
     {{Kind::Player, "Player"}, {Kind::Bullet, "Bullet1"}, {Kind::Bullet, "Bullet2"}, {Kind::Blocker, "Blocker"}},
     {"Collision between Player and Bullet1", "Collision between Player and Bullet2",
      "Collision between Player and Blocker"},
     1},
    {"EachPairIsReportedOnItsEarlierBody",
     {{Kind::Blocker, "Blocker"}, {Kind::Player, "Player"}, {Kind::Bullet, "Bullet"}},
     {"Collision between Blocker and Player", "Collision between Player and Bullet"},
     1},
};

void PrintTo(const ReportOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportOrderTest : public PhysicsPassTest, public ::testing::WithParamInterface<ReportOrderCase> {};

// In the first table row Bullet1 hits the player and clears its flag, so Bullet2 finds its second
// body inactive, and the player's own turn, blocker included, is skipped. In the second row the
// player is the outer body with its flag already read, so after the hit it is still tested against
// Bullet2 and Blocker.
TEST_P(ReportOrderTest, PairsAreReportedInBodyOrderAndAHitPlayerDropsOut) {
    std::shared_ptr<GameObject> player;
    for (const Entry& entry : GetParam().bodies) {
        const auto object = AddOverlapping(scene, entry);
        if (entry.kind == Kind::Player) {
            // Each case has to list a player; without one the last check would dereference null.
            player = object;
        }
    }

    scene.physics.Step(kFrame);

    EXPECT_EQ(Reports(), GetParam().reports);
    EXPECT_EQ(scene.physics.collisions.size(), GetParam().contacts);
    EXPECT_FALSE(player->active);
}

INSTANTIATE_TEST_SUITE_P(BodyOrders, ReportOrderTest, ::testing::ValuesIn(kReportOrderCases),
                         [](const ::testing::TestParamInfo<ReportOrderCase>& info) { return info.param.name; });

class PlayerHitTest : public PhysicsPassTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerHitTest, APlayerHitByABulletDropsOutWhileTheBulletFliesOn) {
    const bool bulletFirst = GetParam();
    Bullet bullet;
    Player player;
    if (bulletFirst) {
        bullet = scene.AddBullet(kPlayerCentre);
        player = scene.AddPlayer(kPlayerStart);
    } else {
        player = scene.AddPlayer(kPlayerStart);
        bullet = scene.AddBullet(kPlayerCentre);
    }
    player.body->velocity = {50.f, 0.f};
    bullet.body->AddPersistentForce({0.f, 1000.f});

    scene.physics.Step(kFrame);

    const std::string expected = bulletFirst ? "Collision between Bullet and Player" : "Collision between Player and Bullet";
    EXPECT_EQ(Reports(), std::vector<std::string>{expected});
    EXPECT_TRUE(scene.physics.collisions.empty());
    EXPECT_FALSE(player.object->active);
    // The player had a speed of 50 but has not moved: the hit clears its flag before bodies are
    // moved in the same step.
    EXPECT_EQ(player.object->getPosition(), kPlayerStart);
    EXPECT_TRUE(bullet.object->active);
    // The bullet's own force acted in this very step, so the hit does not take it out of play.
    EXPECT_GT(bullet.body->velocity.y, 0.f);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, PlayerHitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BulletFirst" : "PlayerFirst";
                         });

// How deep the player's circle reaches into the blocker's box.
float Overlap(const Player& player, const Blocker& blocker) {
    return TestCircleBox(player.collider->circle, blocker.collider->rect).penetration;
}

TEST_F(PhysicsPassTest, APlayerWalkingIntoABlockerIsStoppedAtItsSurface) {
    // 36 pixels of floor between the player's right-hand side and the blocker.
    const Player player = scene.AddPlayer({100.f, 100.f});
    const Blocker blocker = scene.AddBlocker({200.f, 50.f}, {100.f, 200.f});
    const sf::FloatRect wall = blocker.collider->rect;
    const sf::Vector2f push(500.f, 0.f);
    // One frame: an optional push, the step, then the bodies' update. Circle position plus radius
    // is the centre, so the check keeps the centre out of the wall while the rim may reach in.
    auto frame = [&](bool pushing) {
        if (pushing) {
            player.body->AddStepForce(push);
        }
        scene.physics.Step(kFrame);
        player.body->Update(kFrame);
        blocker.body->Update(kFrame);
        EXPECT_LT(player.collider->circle.position.x + PhysicsScene::kPlayerRadius, wall.left);
    };

    const int pushingFrames = 120;
    // Runs one frame short of the total, so that the last pushing frame can be compared with the
    // one before it to show that the overlap has settled.
    for (int i = 0; i < pushingFrames - 1; ++i) {
        frame(true);
    }
    const float overlapBefore = Overlap(player, blocker);
    frame(true);
    // Each step the push carries the player 500 * 4 / 60 * 0.95 / 60 pixels in
    // and the correction takes 20 % of the overlap beyond 0.01 out again.
    const float pushingOverlap = Overlap(player, blocker);
    // The overlap p settles where push and correction cancel: 500 * 4 / 60 * 0.95 / 60 = 0.528 in,
    // and 0.2 * (p - 0.01) = 0.528 gives p = 2.649.
    EXPECT_NEAR(pushingOverlap, 2.649f, 0.01f);
    EXPECT_NEAR(pushingOverlap, overlapBefore, 1e-3f);

    // Once it stops pushing, the correction works the overlap down to the slop.
    const int restingFrames = 600;
    for (int i = 0; i < restingFrames; ++i) {
        frame(false);
    }
    EXPECT_EQ(player.body->velocity, sf::Vector2f());
    EXPECT_EQ(blocker.body->velocity, sf::Vector2f());
    EXPECT_NEAR(Overlap(player, blocker), 0.01f, 1e-3f);
    EXPECT_EQ(blocker.collider->rect, wall);
}

TEST_F(PhysicsPassTest, APlayerRestingInsideABlockerIsWorkedOutToTheSlop) {
    const Player player = scene.AddPlayer(kPlayerStart);
    // 332 + 32 = 364, so the blocker starts at 361 and overlaps the player by 3.
    const float rightSide = kPlayerCentre.x + PhysicsScene::kPlayerRadius;
    const Blocker blocker = scene.AddBlocker({rightSide - 3.f, 300.f}, {50.f, 64.f});

    // Each step takes 20 % of the overlap beyond 0.01: 2.99 * 0.8^60 is left of it.
    const int steps = 60;
    for (int i = 0; i < steps; ++i) {
        scene.physics.Step(kFrame);
    }

    EXPECT_NEAR(Overlap(player, blocker), 0.01f, 1e-3f);
    EXPECT_EQ(player.body->velocity, sf::Vector2f());
}

TEST_F(PhysicsPassTest, AContactThatAlreadySeparatesIsSkippedAndLaterContactsAreStillResolved) {
    // The player's centre is 30 pixels right of the left blocker (overlap 2)
    // and 28 pixels left of the right one (overlap 4); it moves right.
    const Blocker left = scene.AddBlocker({252.f, 300.f}, {50.f, 64.f}, "Left");
    const Player player = scene.AddPlayer(kPlayerStart);
    const Blocker right = scene.AddBlocker({360.f, 300.f}, {50.f, 64.f}, "Right");
    player.body->velocity = {100.f, 0.f};

    // The speed of a relative to b along the normal tells the contacts apart: (0 - 100) * -1 = 100
    // is separating for the left one, (100 - 0) * -1 = -100 is closing for the right one.
    scene.physics.Step(kFrame);

    ASSERT_EQ(scene.physics.collisions.size(), 2u);
    const CollisionData& first = *scene.physics.collisions[0];
    // Contacts come in body order: Left was added first, then the player, then Right. The normal
    // points from b towards a, so it is (-1, 0) in both: from the player to the left blocker, and
    // from the right blocker to the player.
    EXPECT_EQ(first.a, left.body);
    EXPECT_EQ(first.b, player.body);
    EXPECT_NEAR(first.penetration, 2.f, kTolerance);
    EXPECT_EQ(first.normal, sf::Vector2f(-1.f, 0.f));
    const CollisionData& second = *scene.physics.collisions[1];
    EXPECT_EQ(second.a, player.body);
    EXPECT_EQ(second.b, right.body);
    EXPECT_NEAR(second.penetration, 4.f, kTolerance);
    EXPECT_EQ(second.normal, sf::Vector2f(-1.f, 0.f));

    // Only the right-hand contact acts: it stops the player and pushes it back
    // by 20 % of (4 - 0.01).
    EXPECT_EQ(player.body->velocity, sf::Vector2f());
    ExpectNear(player.object->getPosition(), {300.f - 0.798f, 300.f});
    ExpectNear(player.collider->circle.position, {300.f - 0.798f, 300.f});
    EXPECT_EQ(left.collider->rect, sf::FloatRect(252.f, 300.f, 50.f, 64.f));
    EXPECT_EQ(right.collider->rect, sf::FloatRect(360.f, 300.f, 50.f, 64.f));
}

struct RestingContactCase {
    std::string name;
    float overlap;
    float pushedBack;
};

void PrintTo(const RestingContactCase& c, std::ostream* os) {
    *os << c.name;
}

class RestingContactTest : public PhysicsPassTest, public ::testing::WithParamInterface<RestingContactCase> {};

TEST_P(RestingContactTest, APlayerAtRestIsPushedOutOnlyBeyondTheSlop) {
    const Player player = scene.AddPlayer(kPlayerStart);
    const float rightSide = kPlayerCentre.x + PhysicsScene::kPlayerRadius;
    // For an overlap of 2 the blocker starts at 364 - 2 = 362, and the step takes out 20 % of 2 -
    // 0.01, which is 0.398. An overlap of 0.005 is below the slop of 0.01 and stays.
    scene.AddBlocker({rightSide - GetParam().overlap, 300.f}, {50.f, 64.f});

    scene.physics.Step(kFrame);

    EXPECT_EQ(player.body->velocity, sf::Vector2f());
    ExpectNear(player.object->getPosition(), {kPlayerStart.x - GetParam().pushedBack, kPlayerStart.y});
}

INSTANTIATE_TEST_SUITE_P(Overlaps, RestingContactTest,
                         ::testing::Values(RestingContactCase{"Overlap2", 2.f, 0.398f},
                                           RestingContactCase{"OverlapWithinSlop", 0.005f, 0.f}),
                         [](const ::testing::TestParamInfo<RestingContactCase>& info) { return info.param.name; });

TEST_F(PhysicsPassTest, ADisabledColliderIgnoresEveryOverlap) {
    const auto object = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player, kPlayerStart);
    const auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 0.25f);
    // Built by hand for the sake of the first argument: true disables the collider, while the
    // other colliders made directly in these tests pass false.
    const auto collider = std::make_shared<CircleCollisionComponent>(true, object, body, PhysicsScene::kPlayerRadius);
    object->AddComponent(body);
    object->AddComponent(collider);
    body->AddCollider(collider);
    scene.physics.AddBody(body);
    object->Reset();
    AddOverlapping(scene, {Kind::Bullet, "Bullet"});
    AddOverlapping(scene, {Kind::Blocker, "Blocker"});

    scene.physics.Step(kFrame);

    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(scene.physics.collisions.empty());
    EXPECT_TRUE(object->active);
    EXPECT_EQ(object->getPosition(), kPlayerStart);
}

// The three lists run in parallel, one entry per frame: its time, the steps Advance should run,
// and the time left over afterwards. They need equal lengths, because the test indexes them all by
// the frame times.
struct AccumulatorCase {
    std::string name;
    std::vector<float> frameTimes;
    std::vector<int> steps;
    std::vector<float> remainders;
};

const std::vector<AccumulatorCase> kAccumulatorCases = {
    {"steady 60 fps", {kFrame, kFrame, kFrame, kFrame}, {0, 1, 1, 1}, {kFrame, kFrame, kFrame, kFrame}},
    // A slow start-up: a burst in the second frame, then one step per frame
    // unless a frame is shorter than what is left over.
    {"slow start-up",
     {2.f, 0.25f, 0.25f, 0.5f, 2.f, 0.125f, 0.125f},
     {0, 8, 1, 1, 1, 2, 1},
     {2.f, 0.25f, 0.25f, 0.25f, 0.25f, 0.125f, 0.125f}},
    {"first frame shorter than the second", {0.125f, 0.5f, 0.0625f}, {0, 1, 2}, {0.125f, 0.125f, 0.0625f}},
};

TEST(AccumulatorTest, EachFrameRunsStepsWhileTheAccumulatedTimeExceedsTheFrame) {
    PhysicsManager& physics = *PhysicsManager::Instance();
    for (const AccumulatorCase& c : kAccumulatorCases) {
        SCOPED_TRACE(c.name);
        // The cases share one manager, so time left over from one would change the step counts of
        // the next.
        physics.accumulator = 0.f;
        for (std::size_t frame = 0; frame < c.frameTimes.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame + 1));
            EXPECT_EQ(physics.Advance(c.frameTimes[frame]), c.steps[frame]);
            EXPECT_FLOAT_EQ(physics.accumulator, c.remainders[frame]);
        }
    }
}

TEST(AccumulatorTest, EveryStepIsAsLongAsTheFrame) {
    PhysicsScene scene;
    const Bullet bullet = scene.AddBullet({0.f, 500.f});
    bullet.body->velocity = {100.f, 0.f};
    // Starting with 0.25 left over lets the first frame step at all: 2.25 is more than 2, whereas
    // 2 alone would not be.
    scene.physics.accumulator = 0.25f;

    // A long frame: one step of 2 s, no catching up.
    EXPECT_EQ(scene.physics.Advance(2.f), 1);
    EXPECT_NEAR(bullet.object->getPosition().x, 190.f, kTolerance);

    // A short frame: two steps of 0.125 s, (95 + 90.25) * 0.125 pixels.
    bullet.body->velocity = {100.f, 0.f};
    // Again 0.25 was left over, and 0.375 gives two steps of 0.125. The speed is 95 in the first
    // and 90.25 in the second.
    EXPECT_EQ(scene.physics.Advance(0.125f), 2);
    EXPECT_NEAR(bullet.object->getPosition().x, 190.f + 23.15625f, kTolerance);
}

}  // namespace

namespace {

struct DashCase {
    std::string name;
    float frameTime;
};

void PrintTo(const DashCase& c, std::ostream* os) {
    *os << c.name;
}

// The circle's position is its upper left corner, so the centre lies one radius further along both
// axes.
sf::Vector2f CentreOf(const Player& player) {
    const Circle& circle = player.collider->circle;
    return circle.position + sf::Vector2f(circle.radius, circle.radius);
}

// One frame of play as the game runs it: the step, then the bodies' update
// that brings the colliders to their owners.
void PlayFrame(PhysicsScene& scene, float frameTime, std::initializer_list<RigidBodyComponent*> bodies) {
    scene.physics.Step(frameTime);
    for (RigidBodyComponent* body : bodies) {
        body->Update(frameTime);
    }
}

class DashAtBlockerTest : public PhysicsPassTest, public ::testing::WithParamInterface<DashCase> {};

// A dash is one step's force of 20000: at a long frame that one step carries
// the player hundreds of pixels, far further than the blocker is thick.
TEST_P(DashAtBlockerTest, ADashAtAThinBlockerEndsOnItsNearSide) {
    const float frameTime = GetParam().frameTime;
    // Its centre starts at x = 132, so 232 pixels lie before the blocker's face at 364.
    // Unhindered, the dash would cover 20000 * 4 * 0.95 / 25 = 3040 pixels in a step of a fifth of
    // a second, and about 21 in one of a sixtieth.
    const Player player = scene.AddPlayer({100.f, 300.f});
    const Blocker blocker = scene.AddBlocker({364.f, 250.f}, {40.f, 200.f});
    const float nearSide = blocker.collider->rect.left;
    player.body->AddStepForce({20000.f, 0.f});

    const float seconds = 3.f;
    for (float t = 0.f; t < seconds; t += frameTime) {
        PlayFrame(scene, frameTime, {player.body.get(), blocker.body.get()});
        ASSERT_LT(CentreOf(player).x, nearSide) << "passed into the blocker at " << t << " s";
    }

    const float rightSide = CentreOf(player).x + PhysicsScene::kPlayerRadius;
    EXPECT_GT(rightSide, nearSide) << "it reached the blocker";
    // In the run with the longest frames the first step leaves the centre one pixel short of the
    // face, an overlap of 31. Three seconds then hold at least fourteen corrections, which leave
    // no more than about 0.01 + 30.99 * 0.8^14 = 1.37, under the limit of 2.
    EXPECT_LT(Overlap(player, blocker), 2.f) << "and was pushed back out to its near side";
    EXPECT_EQ(blocker.collider->rect.left, nearSide);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, DashAtBlockerTest,
                         ::testing::Values(DashCase{"SixtyPerSecond", 1.f / 60.f}, DashCase{"TwentyPerSecond", 1.f / 20.f},
                                           DashCase{"FivePerSecond", 1.f / 5.f}),
                         [](const ::testing::TestParamInfo<DashCase>& info) { return info.param.name; });

struct EdgeCase {
    std::string name;
    sf::Vector2f start;
    sf::Vector2f dash;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class DashAtEdgeTest : public PhysicsPassTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DashAtEdgeTest, ADashAtTheEdgeOfThePlayAreaStaysInside) {
    const float frameTime = 1.f / 5.f;
    const Player player = scene.AddPlayer(GetParam().start);
    player.body->AddStepForce(GetParam().dash);
    // The play area is 1920 by 1080, so the centre has to keep within 32 to 1888 across and 32 to
    // 1048 down.
    const float reach = PhysicsScene::kPlayerRadius;

    for (int frame = 0; frame < 10; ++frame) {
        PlayFrame(scene, frameTime, {player.body.get()});
        const sf::Vector2f centre = CentreOf(player);
        ASSERT_GE(centre.x - reach, 0.f) << "frame " << frame;
        ASSERT_LE(centre.x + reach, 1920.f) << "frame " << frame;
        ASSERT_GE(centre.y - reach, 0.f) << "frame " << frame;
        ASSERT_LE(centre.y + reach, 1080.f) << "frame " << frame;
    }
    // It stopped at the edge it ran into, as at a wall.
    const sf::Vector2f centre = CentreOf(player);
    const float gap = std::min({centre.x - reach, 1920.f - centre.x - reach, centre.y - reach, 1080.f - centre.y - reach});
    EXPECT_NEAR(gap, 0.f, 1e-2f);
    // Exactly zero: the edge takes the speed across it, and these dashes have none along it.
    EXPECT_EQ(player.body->velocity, sf::Vector2f());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, DashAtEdgeTest,
    ::testing::Values(EdgeCase{"Right", {1800.f, 500.f}, {20000.f, 0.f}}, EdgeCase{"Left", {60.f, 500.f}, {-20000.f, 0.f}},
                      EdgeCase{"Top", {900.f, 40.f}, {0.f, -20000.f}}, EdgeCase{"Bottom", {900.f, 980.f}, {0.f, 20000.f}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// What damping leaves of a body's speed in a step.
const float kDampedShare = 0.95f;

struct GuardCase {
    std::string name;
    sf::Vector2f centre;
    // How far one step carries the player's centre when nothing is in its way.
    sf::Vector2f move;
    // In body order.
    std::vector<sf::FloatRect> blockers;
    // At a blocker the centre ends one pixel back along the path, so both axes are shortened; at
    // an edge of the play area only the axis that crosses it is clamped.
    sf::Vector2f endCentre;
    // For a move cut by an edge of the play area, which also takes the speed across that edge.
    std::optional<sf::Vector2f> endVelocity;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardedMoveTest : public PhysicsPassTest, public ::testing::WithParamInterface<GuardCase> {};

// One long step, begun clear of every blocker: the centre ends one pixel short
// of where its path first enters a blocker, along the path; a path that enters
// none is left whole.
TEST_P(GuardedMoveTest, AMoveAlongBothAxesStopsShortOfTheFirstBlockerOnItsPathOrAtTheEdge) {
    const GuardCase& c = GetParam();
    for (const sf::FloatRect& box : c.blockers) {
        // Added in table order: with the farther blocker listed first, a guard that stopped at the
        // first box found rather than the nearest would end near x = 700.
        scene.AddBlocker({box.left, box.top}, {box.width, box.height});
    }
    const sf::Vector2f radius(PhysicsScene::kPlayerRadius, PhysicsScene::kPlayerRadius);
    const Player player = scene.AddPlayer(c.centre - radius);
    // The step damps before it moves, so the speed is divided by 0.95 first; with a step of 1 s
    // the damped speed then equals the move in pixels.
    player.body->velocity = c.move / kDampedShare;

    scene.physics.Step(1.f);

    const sf::Vector2f centre = CentreOf(player);
    EXPECT_NEAR(centre.x, c.endCentre.x, 1e-2f);
    EXPECT_NEAR(centre.y, c.endCentre.y, 1e-2f);
    if (c.endVelocity) {
        EXPECT_NEAR(player.body->velocity.x, c.endVelocity->x, 1e-2f);
        EXPECT_NEAR(player.body->velocity.y, c.endVelocity->y, 1e-2f);
    }
}

const sf::FloatRect kBox(400.f, 400.f, 200.f, 200.f);

// Down and right from (450, 300) by (100, 200) meets the top face at (500, 400). One pixel back
// along a path 223.6 long is (0.447, 0.894), giving (499.553, 399.106). A path along the side at x
// = 400 counts as entering, one at 399 does not. A move ending on the face is cut too, while one
// ending at x = 399 is left whole. At the top edge only y is clamped: (1000, -100) becomes (1000,
// 32), and the speed of 100 along x stays.
INSTANTIATE_TEST_SUITE_P(
    Paths, GuardedMoveTest,
    ::testing::Values(
        GuardCase{"DownAndRightIntoTheTopFace", {450.f, 300.f}, {100.f, 200.f}, {kBox}, {499.553f, 399.106f}, {}},
        GuardCase{"RightAndDownIntoTheLeftFace", {300.f, 450.f}, {200.f, 100.f}, {kBox}, {399.106f, 499.553f}, {}},
        GuardCase{"UpAndLeftIntoTheBottomFace", {550.f, 700.f}, {-100.f, -200.f}, {kBox}, {500.447f, 600.894f}, {}},
        GuardCase{"PastTheCornerWithoutEnteringTheBox", {350.f, 420.f}, {70.f, -70.f}, {kBox}, {420.f, 350.f}, {}},
        GuardCase{"StraightDownOntoTheTopFace", {500.f, 300.f}, {0.f, 200.f}, {kBox}, {500.f, 399.f}, {}},
        GuardCase{"StraightDownAlongTheBoxsSide", {400.f, 300.f}, {0.f, 200.f}, {kBox}, {400.f, 399.f}, {}},
        GuardCase{"StraightDownOnePixelBesideTheBox", {399.f, 300.f}, {0.f, 200.f}, {kBox}, {399.f, 500.f}, {}},
        GuardCase{"EndingOnTheFace", {300.f, 450.f}, {100.f, 20.f}, {kBox}, {399.019f, 469.804f}, {}},
        GuardCase{"EndingOnePixelShortOfTheFace", {300.f, 450.f}, {99.f, 20.f}, {kBox}, {399.f, 470.f}, {}},
        GuardCase{"ThroughTwoBlockersTheFartherListedFirst", {300.f, 450.f}, {600.f, 100.f},
                  {{700.f, 400.f, 100.f, 200.f}, kBox}, {399.014f, 466.502f}, {}},
        GuardCase{"UpAndRightIntoTheTopEdge", {900.f, 100.f}, {100.f, -200.f}, {}, {1000.f, 32.f},
                  sf::Vector2f(100.f, 0.f)},
        GuardCase{"LeftAndDownIntoTheLeftEdge", {100.f, 500.f}, {-200.f, 50.f}, {}, {32.f, 550.f},
                  sf::Vector2f(0.f, 50.f)},
        GuardCase{"IntoTheBottomRightCorner", {1800.f, 1000.f}, {200.f, 200.f}, {}, {1888.f, 1048.f},
                  sf::Vector2f(0.f, 0.f)}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

TEST_F(PhysicsPassTest, ACentreInsideABlockerLeavesItFreelyAlongBothAxes) {
    scene.AddBlocker({kBox.left, kBox.top}, {kBox.width, kBox.height});
    // (468, 468) puts the centre at (500, 500), the middle of the box. The move of (200, 150) has
    // to go through uncut; a guard that took starting inside for an entry would hold the player
    // there.
    const Player player = scene.AddPlayer({468.f, 468.f});
    player.body->velocity = sf::Vector2f(200.f, 150.f) / kDampedShare;

    // Moving only: a step would first push the overlapping circle out.
    scene.physics.Integrate(1.f);

    ExpectNear(CentreOf(player), {700.f, 650.f});
}

struct WrongShapeCase {
    std::string name;
    int wrongTags;
    Kind other;
};

void PrintTo(const WrongShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongShapeTest : public PhysicsPassTest, public ::testing::WithParamInterface<WrongShapeCase> {};

// A map or later code may give an object the other collider kind than its
// tags imply; such a collider is simply not tested.
TEST_P(WrongShapeTest, AColliderOfTheOtherShapeThanItsOwnersKindIsNeverTested) {
    // The tags make this a player or a blocker for the pairing, while the collider built below has
    // the shape of the other kind.
    const auto object = std::make_shared<GameObject>("Odd", ObjectTag::Level | GetParam().wrongTags, kPlayerStart);
    const auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
    const bool boxForAPlayer = GetParam().wrongTags & ObjectTag::Player;
    std::shared_ptr<CollisionComponent> collider;
    if (boxForAPlayer) {
        // 64 is the player's diameter, so the box covers the square around a player's circle and
        // does overlap the other body; only the mismatch of shape and tags keeps the pair
        // untested.
        collider = std::make_shared<BoxCollisionComponent>(false, sf::Vector2f(64.f, 64.f), object, body);
    } else {
        collider = std::make_shared<CircleCollisionComponent>(false, object, body, PhysicsScene::kPlayerRadius);
    }
    object->AddComponent(body);
    object->AddComponent(collider);
    body->AddCollider(collider);
    scene.physics.AddBody(body);
    object->Reset();
    const auto other = AddOverlapping(scene, {GetParam().other, "Other"});

    scene.physics.Step(kFrame);

    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(scene.physics.collisions.empty());
    EXPECT_TRUE(object->active);
    EXPECT_TRUE(other->active);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WrongShapeTest,
    ::testing::Values(WrongShapeCase{"PlayerWithABoxAgainstABullet", ObjectTag::Player, Kind::Bullet},
                      WrongShapeCase{"PlayerWithABoxAgainstABlocker", ObjectTag::Player, Kind::Blocker},
                      WrongShapeCase{"BlockerWithACircleAgainstAPlayer", ObjectTag::Blocker, Kind::Player}),
    [](const ::testing::TestParamInfo<WrongShapeCase>& info) { return info.param.name; });

}  // namespace

// An object reached only through its body must still be freed with all its
// components when the body list goes.
TEST(PhysicsManagerDeathTest, TheOwnerOfABodyIsFreedWithItsComponentsAtExit) {
    // The braces run in a child process, whose exit code and error output are checked. std::exit
    // destroys static objects but does not unwind the stack, so the two local pointers still hold
    // on when the release message has to appear.
    EXPECT_EXIT(
        {
            const auto object = ProbedObject("Player", ObjectTag::Level | ObjectTag::Player);
            const auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
            object->AddComponent(body);
            PhysicsManager::Instance()->AddBody(body);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released Player");
}
