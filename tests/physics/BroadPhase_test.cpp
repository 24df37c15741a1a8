// The shipped physics pass against the plain pair loop over every body: the
// same collision reports in the same order, the same contacts in the same
// order and the same motion, bit for bit, step after step.

#include "physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/PhysicsManager.h"
#include "support/ArenaPlay.h"
#include "support/LiteralPhysicsPass.h"
#include "support/PhysicsScene.h"
#include "support/PhysicsWorldState.h"
#include "support/TempGameTree.h"

namespace {

// What one step did, as seen from outside the pass.
struct StepOutcome {
    std::vector<std::string> reports;
    std::vector<std::string> contacts;
    PhysicsWorldState world;
};

// Takes the step both ways from the same start and leaves the world as the
// shipped pass left it; true when both did the same.
template <typename ReadReports>
::testing::AssertionResult StepsAgree(float dt, ReadReports readReports) {
    PhysicsManager& physics = *PhysicsManager::Instance();
    // Both ways must begin from this state, so it is taken before either runs.
    const PhysicsWorldState start(physics);
    // The result is thrown away: readReports gives what was logged since its last call, so this
    // drops reports older than the step.
    readReports();
    LiteralStep(physics, dt);
    const StepOutcome literal{readReports(), DescribeContacts(physics), PhysicsWorldState(physics)};
    // Undoes the pair loop's step. The log is not rewound, but the pair loop's reports have been
    // read by now, so the next read gives the shipped pass's alone.
    start.Restore(physics);
    physics.Step(dt);
    const StepOutcome shipped{readReports(), DescribeContacts(physics), PhysicsWorldState(physics)};
    if (shipped.reports != literal.reports) {
        return ::testing::AssertionFailure() << "the collision reports differ";
    }
    if (shipped.contacts != literal.contacts) {
        return ::testing::AssertionFailure() << "the contacts differ";
    }
    const std::string difference = shipped.world.Difference(literal.world);
    if (!difference.empty()) {
        return ::testing::AssertionFailure() << "the bodies differ: " << difference;
    }
    return ::testing::AssertionSuccess() << shipped.reports.size() << " reports";
}

struct PlayedScene {
    std::string name;
    int frames;
    // Bullets sent flying every frame, beside the spawners' own.
    int bulletsPerFrame;
};

void PrintTo(const PlayedScene& scene, std::ostream* os) {
    *os << scene.name;
}

class PlayedArenaTest : public ::testing::TestWithParam<PlayedScene> {};

TEST_P(PlayedArenaTest, EveryStepMatchesThePairLoop) {
    ArenaPlay play;
    std::string error;
    ASSERT_TRUE(play.Start(error)) << error;
    play.NameBodiesApart();
    int reports = 0;
    int mostBullets = 0;
    int playersHit = 0;
    const auto playersInPlay = [] {
        int active = 0;
        for (const auto& player : GameObjectManager::Instance()->players) {
            active += player->active ? 1 : 0;
        }
        return active;
    };
    const auto readReports = [&] { return CollisionReports(play.NewLog()); };
    for (int frame = 0; frame < GetParam().frames; ++frame) {
        if (GetParam().bulletsPerFrame > 0) {
            play.LaunchBullets(GetParam().bulletsPerFrame, true);
        }
        const int inPlay = playersInPlay();
        play.FrameWith([&](float dt) {
            const auto agreed = StepsAgree(dt, readReports);
            ASSERT_TRUE(agreed) << "frame " << frame + 1;
        });
        // A failed ASSERT in the lambda leaves just the lambda, so without this check the
        // remaining frames would still be played.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        mostBullets = std::max(mostBullets, play.ActiveBullets());
        // Counts drops and ignores rises: going from 4 in play to 3 adds 1, and from 3 back to 4
        // adds 0, not -1.
        playersHit += std::max(0, inPlay - playersInPlay());
        // The shipped pass ran last, so these are its contacts and not the pair loop's.
        reports += static_cast<int>(PhysicsManager::Instance()->collisions.size());
    }
    EXPECT_GE(reports, 100) << "players against blockers";
    // With 0 bullets a frame the bound is 0 and holds by itself; with 3 it is 150 in flight at
    // once.
    EXPECT_GE(mostBullets, GetParam().bulletsPerFrame * 50) << "bullets in flight";
    EXPECT_GE(playersHit, 8);
}

// Frames, then bullets asked for in each frame: the storm asks for 2400 x 3 = 7200 beside those of
// the spawners.
INSTANTIATE_TEST_SUITE_P(ShippedArena, PlayedArenaTest,
                         ::testing::Values(PlayedScene{"AsScripted", 3600, 0},
                                           PlayedScene{"UnderABulletStorm", 2400, 3}),
                         [](const ::testing::TestParamInfo<PlayedScene>& info) { return info.param.name; });

enum class Kind { Player, Bullet, Blocker };

struct OrderCase {
    std::string name;
    std::vector<Kind> bodies;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Overlapping players, bullets and blockers in several list orders, so a player
// is taken out as a first body, as a second body, and before its own turn.
TEST_P(BodyOrderTest, OverlappingBodiesInAnyOrderMeetAsInThePairLoop) {
    TempGameTree tree;
    ASSERT_TRUE(Debug::Init());
    PhysicsScene scene;
    const sf::Vector2f player(300.f, 300.f);
    int made = 0;
    for (const Kind kind : GetParam().bodies) {
        const std::string name = "Body" + std::to_string(made++);
        // made has already gone up here: the first body is Body0 with a shift of 3, the second
        // Body1 with a shift of 6. So no two bodies of a kind share a position.
        const float shift = static_cast<float>(made) * 3.f;
        switch (kind) {
        // The shifts are small enough to keep the bodies overlapping: a player added first, 64
        // wide, covers 303 to 367, and a blocker added fourth starts at 352.
        case Kind::Player: scene.AddPlayer(player + sf::Vector2f(shift, 0.f), name); break;
        case Kind::Bullet: scene.AddBullet(player + sf::Vector2f(24.f, shift), name); break;
        case Kind::Blocker: scene.AddBlocker({340.f + shift, 280.f}, {50.f, 64.f}, name); break;
        }
    }
    // How much of the log has been read. The log is read whole each time and cut at this mark, so
    // a report is handed out once, and the two ways of taking a step do not see each other's.
    std::size_t logRead = 0;
    const auto readReports = [&] {
        const std::string log = tree.ReadLog();
        const std::string added = log.substr(logRead);
        logRead = log.size();
        return CollisionReports(added);
    };
    // EXPECT and not ASSERT: after a step that differs, the next are still compared, each from
    // where the shipped pass left the world.
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(StepsAgree(1.f / 60.f, readReports)) << "step " << step + 1;
    }
    // The whole log is counted, and both ways of taking a step have written to it, so four reports
    // mean two from each way over the three steps.
    EXPECT_GE(CollisionReports(tree.ReadLog()).size(), 4u) << "the bodies must meet for the orders to matter";
}

// The body listed earlier is the first of its pair: in PlayerFirst the leading player comes before
// the bullets it meets, in BulletsFirst after them.
const std::vector<OrderCase> kOrderCases = {
    {"PlayerFirst", {Kind::Player, Kind::Bullet, Kind::Bullet, Kind::Blocker, Kind::Player}},
    {"BulletsFirst", {Kind::Bullet, Kind::Bullet, Kind::Player, Kind::Blocker, Kind::Player}},
    {"BlockerFirst", {Kind::Blocker, Kind::Player, Kind::Bullet, Kind::Player, Kind::Bullet}},
    {"PlayersBetweenBullets", {Kind::Bullet, Kind::Player, Kind::Bullet, Kind::Player, Kind::Blocker, Kind::Bullet}},
};

INSTANTIATE_TEST_SUITE_P(Orders, BodyOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

struct OddShapeCase {
    std::string name;
    sf::FloatRect box;
};

void PrintTo(const OddShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class OddShapeTest : public ::testing::TestWithParam<OddShapeCase> {};

// Boxes whose bounds do not read the plain way still meet a player where the
// shape test says they do.
TEST_P(OddShapeTest, ABoxOfAnyShapeMeetsAPlayerAsInThePairLoop) {
    TempGameTree tree;
    ASSERT_TRUE(Debug::Init());
    PhysicsScene scene;
    // The player's centre is at (332, 332), its radius 32.
    scene.AddPlayer({300.f, 300.f});
    const Blocker blocker = scene.AddBlocker({0.f, 0.f}, {1.f, 1.f});
    // Written over the 1 by 1 box before the first step, so the pass does not meet the plain one.
    blocker.collider->rect = GetParam().box;
    std::size_t logRead = 0;
    const auto readReports = [&] {
        const std::string log = tree.ReadLog();
        const std::string added = log.substr(logRead);
        logRead = log.size();
        return CollisionReports(added);
    };

    EXPECT_TRUE(StepsAgree(1.f / 60.f, readReports));
    // Two bodies make one pair. Without this check the test would also pass if both ways agreed
    // that nothing was met.
    EXPECT_EQ(scene.physics.collisions.size(), 1u) << "the shape test finds the contact";
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The player covers 300 to 364 both across and down. NegativeSize runs backwards, from 350 to 300
// across and from 340 to 276 down, over the player's centre. A NaN size makes the far edge NaN,
// and ordered comparisons with NaN are false, so a test for overlap and a test for a gap can
// disagree. The two widest boxes cross the player at heights 350 to 360.
INSTANTIATE_TEST_SUITE_P(
    Boxes, OddShapeTest,
    ::testing::Values(OddShapeCase{"NegativeSize", {350.f, 340.f, -50.f, -64.f}},
                      OddShapeCase{"NotANumberWide", {350.f, 300.f, kNaN, 64.f}},
                      OddShapeCase{"NotANumberHigh", {350.f, 340.f, 40.f, kNaN}},
                      OddShapeCase{"EndlesslyWide", {0.f, 350.f, std::numeric_limits<float>::infinity(), 10.f}},
                      OddShapeCase{"HugelyWide", {-1e30f, 350.f, 3e30f, 10.f}}),
    [](const ::testing::TestParamInfo<OddShapeCase>& info) { return info.param.name; });

// What is done to a blocker once the pass has indexed the blockers at rest.
enum class Change { SwitchedOff, SwitchedOn, MovedAway, MovedIntoThePath, Added, Pushed };

struct ChangeCase {
    std::string name;
    Change change;
    // Whether the player, walking right, is stopped before the wall's place.
    bool stopped;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class IndexedBlockerChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// The player walks right at a wall for a while, the wall is changed, and the
// player walks on: every step, before and after, as in the pair loop, and
// the change is seen at once.
TEST_P(IndexedBlockerChangeTest, AChangeToABlockerAtRestIsSeenAsInThePairLoop) {
    TempGameTree tree;
    ASSERT_TRUE(Debug::Init());
    PhysicsScene scene;
    const float wallLeft = 600.f;
    const sf::Vector2f wallAt(wallLeft, 200.f);
    const sf::Vector2f elsewhere(1500.f, 900.f);
    const Change change = GetParam().change;
    const Player player = scene.AddPlayer({300.f, 300.f});
    Blocker wall = scene.AddBlocker(change == Change::MovedIntoThePath ? elsewhere : wallAt, {40.f, 300.f}, "Wall");
    // Before it is added, the wall's place is empty.
    if (change == Change::Added || change == Change::SwitchedOn) {
        // In the Added case this wall stays off to the end and a second one is built on the same
        // spot; in SwitchedOn it is this one that comes into play.
        wall.object->active = false;
    }
    // Blockers away from the path, for the index to hold more than the wall.
    for (int i = 0; i < 30; ++i) {
        // Thirty boxes from 100 to 1280 across at height 800, well under the player, who walks at
        // heights 300 to 364.
        scene.AddBlocker({100.f + 40.f * static_cast<float>(i), 800.f}, {20.f, 20.f});
    }
    std::size_t logRead = 0;
    const auto readReports = [&] {
        const std::string log = tree.ReadLog();
        const std::string added = log.substr(logRead);
        logRead = log.size();
        return CollisionReports(added);
    };
    const auto walk = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            // Given before StepsAgree records its start, so both ways feel the same push.
            player.body->AddStepForce({600.f, 0.f});
            ASSERT_TRUE(StepsAgree(1.f / 60.f, readReports)) << "step " << step + 1;
        }
    };
    walk(20);
    // The circle's position is its left and top corner, so two radii added give the right edge.
    // The change must come before the player touches the wall.
    ASSERT_LT(player.collider->circle.position.x + 2.f * PhysicsScene::kPlayerRadius, wallLeft) << "not there yet";
    switch (change) {
    case Change::SwitchedOff: wall.object->active = false; break;
    case Change::SwitchedOn: wall.object->active = true; break;
    case Change::MovedAway: wall.collider->SetPosition(elsewhere); break;
    case Change::MovedIntoThePath: wall.collider->SetPosition(wallAt); break;
    case Change::Added: scene.AddBlocker(wallAt, {40.f, 300.f}, "Added"); break;
    // Out of the player's way, upwards.
    case Change::Pushed: wall.body->AddPersistentForce({0.f, -1e33f}); break;
    }
    walk(200);
    // The player's centre.
    const float reached = player.collider->circle.position.x + PhysicsScene::kPlayerRadius;
    // Stopped means the centre stays left of 600; not stopped means it has gone beyond the wall's
    // far side, 600 + 40 = 640.
    if (GetParam().stopped) {
        EXPECT_LT(reached, wallLeft);
    } else {
        EXPECT_GT(reached, wallLeft + 40.f);
    }
    if (change == Change::Pushed) {
        EXPECT_LT(wall.collider->rect.top, wallAt.y) << "the pushed wall moves";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, IndexedBlockerChangeTest,
                         ::testing::Values(ChangeCase{"SwitchedOff", Change::SwitchedOff, false},
                                           ChangeCase{"SwitchedOn", Change::SwitchedOn, true},
                                           ChangeCase{"MovedAway", Change::MovedAway, false},
                                           ChangeCase{"MovedIntoThePath", Change::MovedIntoThePath, true},
                                           ChangeCase{"Added", Change::Added, true},
                                           ChangeCase{"Pushed", Change::Pushed, false}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// How an idle bullet lying on a player comes into play, once the pass has
// looked at the bodies and found it idle.
enum class Waking { SwitchedOn, SwitchedOnOffAndOn, AfterManyOthersSwitched, AfterABodyIsRemoved, ListedTwice };

struct WakingCase {
    std::string name;
    Waking waking;
};

void PrintTo(const WakingCase& c, std::ostream* os) {
    *os << c.name;
}

class IdleBodyWakingTest : public ::testing::TestWithParam<WakingCase> {};

TEST_P(IdleBodyWakingTest, ABodySwitchedOnBetweenStepsIsLookedAtInTheNextOne) {
    TempGameTree tree;
    ASSERT_TRUE(Debug::Init());
    PhysicsScene scene;
    const Waking waking = GetParam().waking;
    std::vector<Bullet> others;
    // These stand before the player and the waking bullet in the list, and lie far from both.
    // Taking the first of them out later shifts the places of those behind it.
    for (int i = 0; i < 6; ++i) {
        others.push_back(scene.AddBullet({1200.f + 30.f * static_cast<float>(i), 900.f}));
    }
    const Player player = scene.AddPlayer({300.f, 300.f});
    // Lies on the player, whose centre is (332, 332), so it takes the player out as soon as it is
    // in play.
    const Bullet bullet = scene.AddBullet({325.f, 325.f}, "Waking");
    if (waking == Waking::ListedTwice) {
        scene.physics.AddBody(bullet.body);
    }
    bullet.object->active = false;
    for (const Bullet& other : others) {
        other.object->active = false;
    }
    std::size_t logRead = 0;
    const auto readReports = [&] {
        const std::string log = tree.ReadLog();
        const std::string added = log.substr(logRead);
        logRead = log.size();
        return CollisionReports(added);
    };
    const auto steps = [&](int count) {
        for (int step = 0; step < count; ++step) {
            ASSERT_TRUE(StepsAgree(1.f / 60.f, readReports)) << "step " << step + 1;
        }
    };
    steps(3);
    ASSERT_TRUE(player.object->active) << "nothing in play touches the player yet";
    switch (waking) {
    case Waking::SwitchedOn:
    case Waking::ListedTwice: bullet.object->active = true; break;
    case Waking::SwitchedOnOffAndOn:
        bullet.object->active = true;
        bullet.object->active = false;
        bullet.object->active = true;
        break;
    // Ten rounds of six bullets switched on and off make 120 switches against eight bodies listed,
    // and the waking bullet's own switch comes last.
    case Waking::AfterManyOthersSwitched:
        // More switching than the list has bodies.
        for (int round = 0; round < 10; ++round) {
            for (const Bullet& other : others) {
                other.object->active = true;
                other.object->active = false;
            }
        }
        bullet.object->active = true;
        break;
    case Waking::AfterABodyIsRemoved:
        // Seven bodies remain and those behind the removed one move down a place, so the bullet is
        // switched on at another place than the one the pass last saw it at.
        scene.physics.Remove({others.front().object.get()});
        bullet.object->active = true;
        break;
    }
    // One step and no more, so a bullet noticed a step late fails the check below.
    steps(1);
    EXPECT_FALSE(player.object->active) << "the bullet takes the player out";
    steps(2);
}

INSTANTIATE_TEST_SUITE_P(Ways, IdleBodyWakingTest,
                         ::testing::Values(WakingCase{"SwitchedOn", Waking::SwitchedOn},
                                           WakingCase{"SwitchedOnOffAndOn", Waking::SwitchedOnOffAndOn},
                                           WakingCase{"AfterManyOthersSwitched", Waking::AfterManyOthersSwitched},
                                           WakingCase{"AfterABodyIsRemoved", Waking::AfterABodyIsRemoved},
                                           WakingCase{"ListedTwice", Waking::ListedTwice}),
                         [](const ::testing::TestParamInfo<WakingCase>& info) { return info.param.name; });

}  // namespace

namespace {

// What is done to a bullet in flight at a player, once the pass keeps it
// apart from the other bodies: between two steps, or by the hit itself (the
// player's body withstands the bullet and does something to it).
enum class Deed {
    Nothing,
    SwitchedOff,
    SwitchedOffAndOn,
    ReturnedAndFiredAgain,
    VelocitySet,
    ForceAdded,
    PlacedElsewhere,
    ListedAgain,
    ABodyBeforeItRemoved,
    ListReorderedInPlace,
    LevelRebuilt,
    StepOfNoFiniteLength,
    SwitchedOffByTheHit,
    SwitchedOffAndOnByTheHit,
    TurnedBackByTheHit,
    ListedTwiceAndSwitchedOffByTheHit,
};

struct DeedCase {
    std::string name;
    Deed deed;
    // Whether the player is out at the end.
    bool playerOut;
    // Whether the bullet ends beyond the player's centre (or far away).
    bool passesThePlayer;
};

void PrintTo(const DeedCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptApartBulletTest : public ::testing::TestWithParam<DeedCase> {};

// At 60 steps a second this is 20 units a step: two steps take the shot from 224 to 264, and six
// more would take it to 384, past the player's centre at 332.
const float kShotSpeed = 1200.f;

// True for the deeds carried out in the player's withstands callback, which are the cases where
// the callback must have been called.
bool DoneByTheHit(Deed deed) {
    return deed == Deed::SwitchedOffByTheHit || deed == Deed::SwitchedOffAndOnByTheHit ||
           deed == Deed::TurnedBackByTheHit || deed == Deed::ListedTwiceAndSwitchedOffByTheHit;
}

// A bullet flies right at a player among others flying elsewhere; after two
// steps something is done to it, and it flies on. Every step is taken both
// ways, as in the pair loop.
TEST_P(KeptApartBulletTest, WhatIsDoneToABulletInFlightIsSeenByTheNextStep) {
    TempGameTree tree;
    ASSERT_TRUE(Debug::Init());
    PhysicsScene scene;
    const DeedCase& c = GetParam();
    std::vector<Bullet> others;
    for (int i = 0; i < 5; ++i) {
        // These fly upwards far to the right, so the pass has more bullets to keep than the shot,
        // and none of them meets the player.
        others.push_back(scene.AddBullet({1200.f + 40.f * static_cast<float>(i), 900.f}));
        others.back().body->velocity = {0.f, -kShotSpeed};
    }
    Player player = scene.AddPlayer({300.f, 300.f});
    Bullet shot = scene.AddBullet({224.f, 324.f}, "Shot");
    shot.body->velocity = {kShotSpeed, 0.f};
    if (c.deed == Deed::ListedTwiceAndSwitchedOffByTheHit) {
        scene.physics.AddBody(shot.body);
    }
    std::size_t logRead = 0;
    const auto readReports = [&] {
        const std::string log = tree.ReadLog();
        const std::string added = log.substr(logRead);
        logRead = log.size();
        return CollisionReports(added);
    };
    const auto steps = [&](int count, float dt) {
        for (int step = 0; step < count; ++step) {
            ASSERT_TRUE(StepsAgree(dt, readReports)) << "step " << step + 1;
        }
    };
    const float frame = 1.f / 60.f;
    steps(2, frame);
    ASSERT_TRUE(player.object->active) << "the shot has not reached the player yet";
    // Read before the deed, as LevelRebuilt puts a new shot where the old one had got to.
    const float shotAt = shot.collider->circle.position.x;
    int withstood = 0;
    switch (c.deed) {
    case Deed::Nothing: break;
    case Deed::SwitchedOff: shot.object->active = false; break;
    case Deed::SwitchedOffAndOn:
        shot.object->active = false;
        shot.object->active = true;
        break;
    // The velocity is set after ResetMotion, so the reset cannot undo it, and the bullet goes on
    // last, already in its new place and motion. The bullet is active in the step before and in
    // the step after, though its place and motion have changed in between.
    case Deed::ReturnedAndFiredAgain:
        // As the pool hands it out and a spawner fires it: on, far away, upwards.
        shot.object->active = false;
        shot.object->setPosition({1000.f, 600.f});
        shot.body->Update(0.f);
        shot.body->ResetMotion();
        shot.body->velocity = {0.f, -kShotSpeed};
        shot.object->active = true;
        break;
    case Deed::VelocitySet: shot.body->velocity = {-kShotSpeed, 0.f}; break;
    case Deed::ForceAdded: shot.body->AddPersistentForce({-1e6f, 0.f}); break;
    case Deed::PlacedElsewhere: shot.collider->SetPosition({1000.f, 600.f}); break;
    case Deed::ListedAgain: scene.physics.AddBody(shot.body); break;
    case Deed::ABodyBeforeItRemoved: scene.physics.Remove({others.front().object.get()}); break;
    // Swaps the shot with the first body straight in the vector. There is no AddBody or Remove
    // call and the length stays the same, so nothing but the contents tells of the change.
    case Deed::ListReorderedInPlace: {
        auto& bodies = scene.physics.bodies;
        const auto at = std::find(bodies.begin(), bodies.end(), shot.body);
        std::iter_swap(at, bodies.begin());
        break;
    }
    case Deed::LevelRebuilt: {
        // The set is filled first and removed in one call, because removing while walking the list
        // would change it underfoot.
        ObjectSet all;
        for (const auto& body : scene.physics.bodies) {
            all.insert(body->owner.get());
        }
        scene.physics.Remove(all);
        // player and shot are assigned anew so that the checks at the end read the rebuilt bodies.
        player = scene.AddPlayer({300.f, 300.f});
        shot = scene.AddBullet({shotAt, 324.f}, "Shot");
        shot.body->velocity = {kShotSpeed, 0.f};
        break;
    }
    case Deed::StepOfNoFiniteLength: steps(1, std::numeric_limits<float>::infinity()); break;
    // Returning true spares the player, and switching the bullet off ends its flight there. The
    // callback is set after the first two steps, in which the shot does not reach the player.
    case Deed::SwitchedOffByTheHit:
    case Deed::ListedTwiceAndSwitchedOffByTheHit:
        player.body->withstands = [&withstood](GameObject& bullet) {
            ++withstood;
            bullet.active = false;
            return true;
        };
        break;
    // Off and on inside the same hit: the bullet is active again when the pass goes on, so it must
    // fly through and end beyond the player.
    case Deed::SwitchedOffAndOnByTheHit:
        player.body->withstands = [&withstood](GameObject& bullet) {
            ++withstood;
            bullet.active = false;
            bullet.active = true;
            return true;
        };
        break;
    // The bullet gets its new velocity in the middle of the step that hit, and must then fly left
    // and end short of the player's centre.
    case Deed::TurnedBackByTheHit:
        player.body->withstands = [&withstood](GameObject& bullet) {
            ++withstood;
            bullet.GetComponent<RigidBodyComponent>()->velocity = {-kShotSpeed, 0.f};
            return true;
        };
        break;
    }
    steps(6, frame);
    EXPECT_EQ(!player.object->active, c.playerOut);
    // After an infinite step the positions may not be finite, so comparing them with the centre
    // would tell nothing; StepsAgree has already compared the motion.
    if (c.deed != Deed::StepOfNoFiniteLength) {
        const float playerCentre = player.collider->circle.position.x + PhysicsScene::kPlayerRadius;
        EXPECT_EQ(shot.collider->circle.position.x > playerCentre, c.passesThePlayer);
    }
    EXPECT_EQ(withstood > 0, DoneByTheHit(c.deed));
    // A hit is played once by the pair loop and once by the shipped pass, so two calls make one
    // hit, and an odd count means that one way called the callback more often than the other.
    EXPECT_EQ(withstood % 2, 0) << "as often in each way of taking the step";
}

// ReturnedAndFiredAgain and PlacedElsewhere count as passing the player though they never meet:
// the bullet is put at 1000 across, right of the centre at 332.
INSTANTIATE_TEST_SUITE_P(
    Deeds, KeptApartBulletTest,
    ::testing::Values(DeedCase{"Nothing", Deed::Nothing, true, true},
                      DeedCase{"SwitchedOff", Deed::SwitchedOff, false, false},
                      DeedCase{"SwitchedOffAndOn", Deed::SwitchedOffAndOn, true, true},
                      DeedCase{"ReturnedAndFiredAgain", Deed::ReturnedAndFiredAgain, false, true},
                      DeedCase{"VelocitySet", Deed::VelocitySet, false, false},
                      DeedCase{"ForceAdded", Deed::ForceAdded, false, false},
                      DeedCase{"PlacedElsewhere", Deed::PlacedElsewhere, false, true},
                      DeedCase{"ListedAgain", Deed::ListedAgain, true, true},
                      DeedCase{"ABodyBeforeItRemoved", Deed::ABodyBeforeItRemoved, true, true},
                      DeedCase{"ListReorderedInPlace", Deed::ListReorderedInPlace, true, true},
                      DeedCase{"LevelRebuilt", Deed::LevelRebuilt, true, true},
                      DeedCase{"StepOfNoFiniteLength", Deed::StepOfNoFiniteLength, false, false},
                      DeedCase{"SwitchedOffByTheHit", Deed::SwitchedOffByTheHit, false, false},
                      DeedCase{"SwitchedOffAndOnByTheHit", Deed::SwitchedOffAndOnByTheHit, false, true},
                      DeedCase{"TurnedBackByTheHit", Deed::TurnedBackByTheHit, false, false},
                      DeedCase{"ListedTwiceAndSwitchedOffByTheHit", Deed::ListedTwiceAndSwitchedOffByTheHit, false,
                               false}),
    [](const ::testing::TestParamInfo<DeedCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A circle collider of a kind of its own, which moves twice as far as told.
class FarMovingCircle : public CircleCollisionComponent {
public:
    using CircleCollisionComponent::CircleCollisionComponent;
    // Hands the base a doubled displacement, so a pass that moved the circle itself, without
    // calling this override, would leave it half as far along.
    void Move(const sf::Vector2f& displacement) override { CircleCollisionComponent::Move(displacement * 2.f); }
};

TEST(KeptApartBulletTest, ABulletWithACircleOfAnotherKindIsMovedByItsOwnMove) {
    TempGameTree tree;
    ASSERT_TRUE(Debug::Init());
    PhysicsScene scene;
    scene.AddPlayer({300.f, 300.f});
    auto object = std::make_shared<GameObject>("Odd", ObjectTag::Bullet, sf::Vector2f(100.f, 100.f));
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
    auto circle = std::make_shared<FarMovingCircle>(false, object, body, PhysicsScene::kBulletRadius);
    body->AddCollider(circle);
    object->AddComponent(body);
    object->AddComponent(circle);
    object->active = true;
    body->velocity = {kShotSpeed, 0.f};
    scene.physics.AddBody(body);
    const auto noReports = [] { return std::vector<std::string>(); };
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(StepsAgree(1.f / 60.f, noReports)) << "step " << step + 1;
    }
    // Three steps of 20 move the object 60, so the circle should be 120 along. The bound is 1.5 x
    // 60 = 90, which a circle moved the plain way, 60 along, would miss.
    EXPECT_GT(circle->circle.position.x - 100.f, 1.5f * (object->getPosition().x - 100.f)) << "moved its own way";
    // The object was built here and not by the scene, so its components are released here.
    object->ReleaseComponents();
}

}  // namespace
