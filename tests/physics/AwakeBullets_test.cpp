/*
 * Checks AwakeBullets, which keeps bullets by their places in the physics body list, without
 * running a physics pass. BulletList builds the bodies and circles and hands out raw pointers to
 * them, so each test declares it first and it outlives the AwakeBullets. A bullet is reached
 * either by its number in the kept order, as with Body or InPlay, or by its place, as with Holds
 * and the switching calls. Switching marks a bullet at once; DropSwitchedOff later removes the
 * marked ones and compares the kept ones with the body list.
 */
#include "physics/AwakeBullets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"

namespace {

// Bullets' bodies for a list, each with its circle, released at the end.
class BulletList {
public:
    explicit BulletList(int count) {
        for (int i = 0; i < count; ++i) {
            auto object = std::make_shared<GameObject>("Bullet", ObjectTag::Bullet);
            auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
            auto circle = std::make_shared<CircleCollisionComponent>(false, object, body, 4.f);
            body->AddCollider(circle);
            object->AddComponent(body);
            object->AddComponent(circle);
            bodies.push_back(body);
            circles.push_back(circle);
        }
    }
    // The objects are not stored here, so they are reached through their bodies' owner. An object
    // and its components refer to each other, so the components are let go by hand.
    ~BulletList() {
        for (const auto& body : bodies) {
            body->owner->ReleaseComponents();
        }
    }
    // A copy would share the bodies, and whichever went first would release components the other
    // still uses.
    BulletList(const BulletList&) = delete;
    BulletList& operator=(const BulletList&) = delete;

    // The place indexes both vectors and must be below the count given at construction; nothing
    // checks it.
    void AddTo(AwakeBullets& bullets, std::uint32_t place) const {
        bullets.Add(place, bodies[place].get(), bodies[place]->owner.get(), circles[place].get());
    }

    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<std::shared_ptr<CircleCollisionComponent>> circles;
};

std::vector<std::uint32_t> PlacesOf(const AwakeBullets& bullets) {
    std::vector<std::uint32_t> places;
    for (std::size_t n = 0; n < bullets.Size(); ++n) {
        places.push_back(bullets.Place(n));
    }
    return places;
}

TEST(AwakeBulletsTest, KeepsWhereEachBulletsPartsLie) {
    const BulletList list(3);
    AwakeBullets bullets;
    list.AddTo(bullets, 2);
    list.AddTo(bullets, 0);
    ASSERT_EQ(bullets.Size(), 2u);
    // Number 0 is the bullet added first, which lies at place 2; number 1 is the one at place 0.
    EXPECT_EQ(bullets.Place(0), 2u);
    EXPECT_EQ(bullets.Body(0), list.bodies[2].get());
    EXPECT_EQ(bullets.Owner(0), list.bodies[2]->owner.get());
    EXPECT_EQ(bullets.Collider(0), list.circles[2].get());
    // Addresses are compared, so the circle must be the collider's own and not a copy.
    EXPECT_EQ(&bullets.CircleOf(1), &list.circles[0]->circle);
    EXPECT_TRUE(bullets.InPlay(0));
    EXPECT_TRUE(bullets.Holds(0));
    EXPECT_FALSE(bullets.Holds(1));
    EXPECT_TRUE(bullets.Holds(2));
    EXPECT_FALSE(bullets.Holds(3)) << "past every place added";
}

struct SwitchCase {
    std::string name;
    // Switches told, in order: a place, and on or off.
    std::vector<std::pair<int, bool>> switches;
    // Which of the bullets at places 0, 1 and 2 are still in play.
    std::vector<bool> inPlay;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class AwakeBulletsSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(AwakeBulletsSwitchTest, OnlyTheBulletAtThePlaceSwitchedIsTakenOutOrBackIn) {
    const BulletList list(3);
    AwakeBullets bullets;
    for (std::uint32_t place = 0; place < 3; ++place) {
        list.AddTo(bullets, place);
    }
    for (const auto& [place, on] : GetParam().switches) {
        if (on) {
            bullets.SwitchedOn(place);
        } else {
            bullets.SwitchedOff(place);
        }
    }
    // Bullets were added at places 0, 1 and 2 in turn, so here number and place are the same.
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(bullets.InPlay(n), GetParam().inPlay[n]) << "place " << n;
    }
}

// OnAndOff first switches on a bullet already in play, which must change nothing. PlacesNotHeld
// goes below, just past and far past the places added.
INSTANTIATE_TEST_SUITE_P(
    Switches, AwakeBulletsSwitchTest,
    ::testing::Values(SwitchCase{"None", {}, {true, true, true}},
                      SwitchCase{"FirstOff", {{0, false}}, {false, true, true}},
                      SwitchCase{"LastOff", {{2, false}}, {true, true, false}},
                      SwitchCase{"OffAndOnAgain", {{1, false}, {1, true}}, {true, true, true}},
                      SwitchCase{"OnAndOff", {{1, true}, {1, false}}, {true, false, true}},
                      SwitchCase{"PlacesNotHeld", {{-1, false}, {3, false}, {1000, false}}, {true, true, true}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST(AwakeBulletsTest, DroppingThoseSwitchedOffKeepsTheOthersInOrderAndFindsThemByPlace) {
    const BulletList list(5);
    AwakeBullets bullets;
    // Adding 4, 0, 3, 1 puts places 0 and 1 at numbers 1 and 3, each behind a bullet that is
    // dropped later.
    for (const std::uint32_t place : {4u, 0u, 3u, 1u}) {
        list.AddTo(bullets, place);
    }
    bullets.SwitchedOff(4);
    bullets.SwitchedOff(3);
    ASSERT_TRUE(bullets.DropSwitchedOff(list.bodies));
    EXPECT_EQ(PlacesOf(bullets), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(bullets.Body(1), list.bodies[1].get());
    EXPECT_EQ(bullets.Collider(1), list.circles[1].get());
    EXPECT_FALSE(bullets.Holds(4));
    EXPECT_FALSE(bullets.Holds(3));
    // A place moved down must still be found: this switches off the second kept.
    bullets.SwitchedOff(1);
    EXPECT_TRUE(bullets.InPlay(0));
    EXPECT_FALSE(bullets.InPlay(1));
    // A place dropped is no longer heard.
    bullets.SwitchedOn(4);
    // Of the two kept, place 1 was switched off above, so place 0 remains; switching on 4 brought
    // nothing back.
    ASSERT_TRUE(bullets.DropSwitchedOff(list.bodies));
    EXPECT_EQ(PlacesOf(bullets), (std::vector<std::uint32_t>{0}));
}

struct ListChangeCase {
    std::string name;
    // How the list of five bodies is changed after bullets at 1 and 3 are kept.
    void (*change)(std::vector<std::shared_ptr<RigidBodyComponent>>& bodies);
    bool holds;
};

void PrintTo(const ListChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class AwakeBulletsListChangeTest : public ::testing::TestWithParam<ListChangeCase> {};

TEST_P(AwakeBulletsListChangeTest, AListNoLongerHoldingTheBulletsAtTheirPlacesDropsThemAll) {
    BulletList list(5);
    AwakeBullets bullets;
    list.AddTo(bullets, 1);
    list.AddTo(bullets, 3);
    auto bodies = list.bodies;
    GetParam().change(bodies);
    // Nothing is switched off, so a true result must leave both bullets and a false one none.
    EXPECT_EQ(bullets.DropSwitchedOff(bodies), GetParam().holds);
    EXPECT_EQ(bullets.Size(), GetParam().holds ? 2u : 0u);
    EXPECT_EQ(bullets.Holds(1), GetParam().holds);
    EXPECT_EQ(bullets.Holds(3), GetParam().holds);
}

// The kept places are 1 and 3. Cutting to four bodies leaves place 3 in the list, cutting to three
// loses it. Removing the first shifts the rest, so place 1 then holds the body that was at 2.
INSTANTIATE_TEST_SUITE_P(
    Changes, AwakeBulletsListChangeTest,
    ::testing::Values(
        ListChangeCase{"Unchanged", [](auto&) {}, true},
        ListChangeCase{"OthersSwapped", [](auto& bodies) { std::swap(bodies[0], bodies[4]); }, true},
        ListChangeCase{"ShortenedPastTheLastKept", [](auto& bodies) { bodies.resize(4); }, true},
        ListChangeCase{"ShortenedToTheLastKept", [](auto& bodies) { bodies.resize(3); }, false},
        ListChangeCase{"KeptOneSwapped", [](auto& bodies) { std::swap(bodies[3], bodies[4]); }, false},
        ListChangeCase{"FirstRemoved", [](auto& bodies) { bodies.erase(bodies.begin()); }, false}),
    [](const ::testing::TestParamInfo<ListChangeCase>& info) { return info.param.name; });

}  // namespace
