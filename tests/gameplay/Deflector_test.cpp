/*
 * Drives a player's Deflector by hand, without a game loop, and checks what happens to the bullets
 * and the player. The fixture builds both through the factory and picks them up from the end of
 * GameObjectManager's lists. Time passes when a test calls Update, and a hit happens when it calls
 * Touch, so the order of Open, Update and Touch decides whether the ring or the collision report
 * meets the bullet. Results are read from the bullet's body, owner and tint, and from the player's
 * active flag and takenOutBy.
 */
#include "gameplay/Deflector.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <memory>
#include <vector>

#include "gameplay/ProjectileController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/PlayerColours.h"
#include "rendering/SpriteComponent.h"
#include "support/HeardSounds.h"
#include "world/GameObjectFactory.h"

namespace {

const sf::Vector2f kPlayerSize(40.f, 40.f);
const float kPlayerRadius = 20.f;
const sf::Vector2f kBulletSize(16.f, 16.f);
const float kBulletRadius = 8.f;
const sf::Vector2f kPlayArea(1920.f, 1080.f);
const sf::Vector2f kPlayerCentre(600.f, 500.f);
// Where a bullet's circle first touches the ring, centre to centre.
const float kReach = kPlayerRadius + Deflector::kRingMargin + kBulletRadius;
const float kIncomingSpeed = 300.f;
const float kTolerance = 1e-3f;

float Length(sf::Vector2f v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void ExpectNear(sf::Vector2f actual, sf::Vector2f expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void InitAll(GameObject& object) {
    // ASSERT_TRUE returns from this helper alone, so after a failed init the object is not
    // switched on here while the calling test runs on.
    ASSERT_TRUE(object.InitComponents());
    object.active = true;
}

// Puts an object's circle centre at `centre`, as the physics pass keeps it.
void PlaceCentre(GameObject& object, sf::Vector2f centre) {
    const auto circle = object.GetComponent<CircleCollisionComponent>();
    // Positions are top-left corners: a centre of (600, 500) with radius 20 gives (580, 480).
    // Object and circle get the same corner, so they agree although no physics pass runs.
    const sf::Vector2f topLeft = centre - sf::Vector2f(circle->circle.radius, circle->circle.radius);
    object.setPosition(topLeft);
    circle->SetPosition(topLeft);
}

class DeflectorTest : public ::testing::Test {
protected:
    std::shared_ptr<GameObject> AddPlayer(int playerId, sf::Vector2f centre = kPlayerCentre) {
        // The corner given here is a placeholder that PlaceCentre replaces. The new player is then
        // taken from the end of the shared list, so no other player may be added between these two
        // lines.
        factory.CreatePlayer({0.f, 0.f}, kPlayerSize, playerId, 500.f, 1, std::make_shared<sf::Sprite>());
        auto player = GameObjectManager::Instance()->players.back();
        // Its keys play no part here: the deflector is driven directly.
        EXPECT_TRUE(DeflectorOf(*player)->Init());
        player->active = true;
        PlaceCentre(*player, centre);
        return player;
    }

    // A turret's bullet at `centre`, flying at `velocity`.
    std::shared_ptr<GameObject> AddBullet(sf::Vector2f centre, sf::Vector2f velocity) {
        factory.CreateBullet(kBulletSize, kPlayArea, std::make_shared<sf::Sprite>());
        auto bullet = GameObjectManager::Instance()->bullets.back();
        InitAll(*bullet);
        PlaceCentre(*bullet, centre);
        // The direction is made a unit vector, so a zero velocity must not be passed: the division
        // would give NaN. The body's velocity is written after Fire, so the caller's value is the
        // one that stands.
        bullet->GetComponent<ProjectileController>()->Fire(velocity / Length(velocity));
        bullet->GetComponent<RigidBodyComponent>()->velocity = velocity;
        return bullet;
    }

    // A bullet arriving from `from` (a unit vector out of the player), just touching the ring.
    std::shared_ptr<GameObject> AddArrivingBullet(sf::Vector2f from, float distance = kReach - 0.5f) {
        // The default distance is half a unit inside kReach, so rounding cannot decide whether the
        // circles touch. A vector longer than one would stretch both the distance and the speed.
        return AddBullet(kPlayerCentre + from * distance, -from * kIncomingSpeed);
    }

    static std::shared_ptr<Deflector> DeflectorOf(const GameObject& player) {
        return player.GetComponent<Deflector>();
    }
    static std::shared_ptr<ProjectileController> ProjectileOf(const GameObject& bullet) {
        return bullet.GetComponent<ProjectileController>();
    }
    static sf::Color TintOf(const GameObject& bullet) {
        return bullet.GetComponent<SpriteComponent>()->sprite->getColor();
    }

    // The physics pass's report of a touching pair, in either order.
    static void Touch(GameObject& first, GameObject& second) {
        // Runs the first object's handler alone, so swapping the arguments exercises the other
        // side. No overlap is checked here; the caller simply declares a hit.
        first.GetComponent<RigidBodyComponent>()->OnCollision(second.GetComponent<RigidBodyComponent>());
    }

    GameObjectFactory factory;
    HeardSounds sounds;
};

struct Approach {
    const char* from;
    sf::Vector2f outwards;
};

}  // namespace

TEST_F(DeflectorTest, ABulletReachingTheOpenRingLeavesStraightOutwardsFasterInTheDeflectorsColour) {
    // Gives the diagonals length one, as 0.5 + 0.5 = 1 under the root. With (1, 1) the bullet
    // would arrive about 1.41 times too fast.
    const float d = std::sqrt(0.5f);
    const std::vector<Approach> approaches = {
        {"above", {0.f, -1.f}}, {"below", {0.f, 1.f}},  {"left", {-1.f, 0.f}}, {"right", {1.f, 0.f}},
        {"upper left", {-d, -d}}, {"upper right", {d, -d}}, {"lower left", {-d, d}}, {"lower right", {d, d}},
    };
    for (int playerId : {0, 3}) {
        for (const Approach& approach : approaches) {
            SCOPED_TRACE(std::string(approach.from) + " of player " + std::to_string(playerId + 1));
            const auto player = AddPlayer(playerId);
            const auto bullet = AddArrivingBullet(approach.outwards);
            ASSERT_TRUE(DeflectorOf(*player)->Open());

            // Update is handed no bullet and no collision is reported, so the ring has to find the
            // bullet itself.
            DeflectorOf(*player)->Update(1.f / 60.f);

            const auto body = bullet->GetComponent<RigidBodyComponent>();
            ExpectNear(body->velocity, approach.outwards * (kIncomingSpeed * Deflector::kSpeedFactor));
            ExpectNear(ProjectileOf(*bullet)->direction, approach.outwards);
            ASSERT_EQ(body->forces.size(), 1u) << "the turret's push is replaced, not added to";
            ExpectNear(body->forces.front(), approach.outwards * ProjectileOf(*bullet)->speed);
            EXPECT_EQ(ProjectileOf(*bullet)->shooter, playerId);
            EXPECT_EQ(TintOf(*bullet), PlayerColour(playerId));
            // The fixture and the manager serve all sixteen cases, two players by eight
            // approaches, so the finished pair is switched off before the next is added.
            player->active = false;
            bullet->active = false;
        }
    }
}

TEST_F(DeflectorTest, TheRingReachesItsMarginBeyondThePlayerAndNoFurther) {
    const auto player = AddPlayer(0);
    const auto inside = AddArrivingBullet({1.f, 0.f}, kReach - 0.1f);
    const auto outside = AddArrivingBullet({-1.f, 0.f}, kReach + 0.1f);
    DeflectorOf(*player)->Open();

    DeflectorOf(*player)->Update(1.f / 60.f);

    EXPECT_EQ(ProjectileOf(*inside)->shooter, 0);
    EXPECT_EQ(ProjectileOf(*outside)->shooter, ProjectileController::kNoShooter);
    ExpectNear(outside->GetComponent<RigidBodyComponent>()->velocity, {kIncomingSpeed, 0.f});
}

TEST_F(DeflectorTest, TheWindowDeflectsUntilItsLastMomentAndThenTheBulletHits) {
    struct Case {
        float elapsed;
        bool deflected;
    };
    // The window lasts 0.2 s, so 0.199 falls just inside it and 0.201 just outside; 0 is the press
    // itself.
    for (const Case& c : {Case{0.f, true}, Case{0.199f, true}, Case{0.201f, false}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.elapsed);
        const auto player = AddPlayer(1);
        DeflectorOf(*player)->Open();
        DeflectorOf(*player)->Update(c.elapsed);
        // Added after Update, so the ring has had no chance at it and the collision report must do
        // the deflecting. Centres 20 + 8 - 1 = 27 apart make the circles overlap by one.
        const auto bullet = AddArrivingBullet({0.f, 1.f}, kPlayerRadius + kBulletRadius - 1.f);

        Touch(*player, *bullet);

        EXPECT_EQ(player->active, c.deflected);
        EXPECT_EQ(ProjectileOf(*bullet)->shooter, c.deflected ? 1 : ProjectileController::kNoShooter);
        player->active = false;
        bullet->active = false;
    }
}

TEST_F(DeflectorTest, TheKeyDoesNothingUntilTheCooldownFromThePressHasRun) {
    const auto player = AddPlayer(2);
    const auto deflector = DeflectorOf(*player);
    EXPECT_FLOAT_EQ(deflector->Readiness(), 1.f);
    ASSERT_TRUE(deflector->Open());
    EXPECT_FLOAT_EQ(deflector->Readiness(), 0.f);

    // Readiness runs from 0 to 1 in the second after the press: 0.5 here, 0.999 after the next
    // step, 1.001 after the last. A refused press must not restart that count, or the final Open
    // would fail.
    deflector->Update(0.5f);
    EXPECT_NEAR(deflector->Readiness(), 0.5f, kTolerance);
    EXPECT_FALSE(deflector->Open()) << "halfway through the cooldown";
    deflector->Update(0.499f);
    EXPECT_FALSE(deflector->Open()) << "just before the cooldown ends";
    EXPECT_FALSE(deflector->WindowOpen()) << "a refused press opens no window";
    deflector->Update(0.002f);
    EXPECT_TRUE(deflector->Open());
    EXPECT_TRUE(deflector->WindowOpen());
}

TEST_F(DeflectorTest, OneWindowDeflectsABulletOnceAndPlaysTheDeflectSoundEachTime) {
    const auto player = AddPlayer(0);
    const auto rival = AddPlayer(1, {1200.f, 500.f});
    const auto bullet = AddArrivingBullet({0.f, -1.f});
    const auto deflector = DeflectorOf(*player);
    deflector->Open();
    deflector->Update(1.f / 60.f);
    ASSERT_EQ(ProjectileOf(*bullet)->shooter, 0);

    // The rival takes it over, then it comes back inside the first window.
    ASSERT_TRUE(DeflectorOf(*rival)->Open());
    // The rival's window is open, but the bullet is still beside the first player. This failed try
    // must not count as the rival's one deflection, as the next call succeeds in the same window.
    EXPECT_FALSE(DeflectorOf(*rival)->TryDeflect(*bullet)) << "out of the rival's reach";
    PlaceCentre(*bullet, {1200.f, 500.f - kReach + 1.f});
    EXPECT_TRUE(DeflectorOf(*rival)->TryDeflect(*bullet));
    EXPECT_EQ(ProjectileOf(*bullet)->shooter, 1);
    EXPECT_EQ(TintOf(*bullet), PlayerColour(1));
    // One unit inside the first ring again. That deflector has run for just 1/60 s, so neither
    // reach nor a closed window can explain the refusal below.
    PlaceCentre(*bullet, kPlayerCentre + sf::Vector2f(0.f, -kReach + 1.f));
    const sf::Vector2f before = bullet->GetComponent<RigidBodyComponent>()->velocity;

    EXPECT_FALSE(deflector->TryDeflect(*bullet)) << "the same window never deflects it twice";

    ExpectNear(bullet->GetComponent<RigidBodyComponent>()->velocity, before);
    EXPECT_EQ(ProjectileOf(*bullet)->shooter, 1);
    // One success came through Update and one through TryDeflect; the two refusals add no sound.
    EXPECT_EQ(sounds.Started(), (std::vector<std::string>{"Deflect", "Deflect"}));
}

TEST_F(DeflectorTest, AnOwnedBulletPassesItsOwnerInEitherOrderAndTakesOutARivalWhoIsCredited) {
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player reported first" : "bullet reported first");
        const auto owner = AddPlayer(0);
        const auto rival = AddPlayer(3, {900.f, 500.f});
        const auto bullet = AddArrivingBullet({0.f, -1.f});
        DeflectorOf(*owner)->Open();
        // Running past the window means that ownership, not an open ring, is what spares the owner
        // below.
        DeflectorOf(*owner)->Update(Deflector::kWindow + 0.01f);
        ASSERT_FALSE(DeflectorOf(*owner)->WindowOpen());
        ProjectileOf(*bullet)->Deflect({0.f, -1.f}, 1.f, 0, PlayerColour(0));

        playerFirst ? Touch(*owner, *bullet) : Touch(*bullet, *owner);
        EXPECT_TRUE(owner->active) << "a deflected bullet never hits its deflector";
        EXPECT_EQ(DeflectorOf(*owner)->takenOutBy, Deflector::kNobody);

        // The rival stands 300 units from the owner and the bullet is not moved to it, since Touch
        // reports the pair whatever the distance.
        playerFirst ? Touch(*rival, *bullet) : Touch(*bullet, *rival);
        EXPECT_FALSE(rival->active);
        EXPECT_EQ(DeflectorOf(*rival)->takenOutBy, 0);
        owner->active = false;
        bullet->active = false;
    }
}

TEST_F(DeflectorTest, ATurretsBulletStillTakesOutAPlayerWithNoWindowAndBlamesNobody) {
    const auto player = AddPlayer(2);
    // Centres 20 apart with radii 20 and 8 overlap by 8, well past a mere touch.
    const auto bullet = AddArrivingBullet({1.f, 0.f}, kPlayerRadius);

    Touch(*bullet, *player);

    EXPECT_FALSE(player->active);
    EXPECT_EQ(DeflectorOf(*player)->takenOutBy, Deflector::kNobody);
}

TEST_F(DeflectorTest, ClearingForARoundMakesTheKeyReadyAndForgetsWhoTookThePlayerOut) {
    const auto player = AddPlayer(1);
    const auto deflector = DeflectorOf(*player);
    deflector->Open();
    deflector->takenOutBy = 2;

    // No time passes between the press and Clear, so the full readiness below cannot come from the
    // cooldown running out.
    deflector->Clear();

    EXPECT_FALSE(deflector->WindowOpen());
    EXPECT_FLOAT_EQ(deflector->Readiness(), 1.f);
    EXPECT_EQ(deflector->takenOutBy, Deflector::kNobody);
    EXPECT_TRUE(deflector->Open());
}

TEST_F(DeflectorTest, TheRingShowsInEveryFrameThatBeganWithTheWindowOpenEvenOneLongerThanTheWindow) {
    const auto player = AddPlayer(0);
    const auto deflector = DeflectorOf(*player);
    EXPECT_FALSE(deflector->RingShown());
    ASSERT_TRUE(deflector->Open());

    // RingShown answers for the window at the start of the frame and WindowOpen for its end, so
    // after a single 0.5 s step they differ.
    deflector->Update(0.5f);
    EXPECT_TRUE(deflector->RingShown()) << "a frame slower than the window still shows the ring once";
    EXPECT_FALSE(deflector->WindowOpen());
    deflector->Update(1.f / 60.f);
    EXPECT_FALSE(deflector->RingShown());

    deflector->Update(1.f);
    ASSERT_TRUE(deflector->Open());
    // The twelfth frame starts at 11/60, about 0.183 s, still inside the window, so the ring shows
    // in all twelve. The fourteenth starts at 13/60, about 0.217 s, and must not show it.
    for (int frame = 0; frame < 12; ++frame) {
        deflector->Update(1.f / 60.f);
        EXPECT_TRUE(deflector->RingShown()) << frame;
    }
    // Twelve sixtieths are 0.2 s give or take a rounding: two frames more are past it.
    deflector->Update(1.f / 60.f);
    deflector->Update(1.f / 60.f);
    EXPECT_FALSE(deflector->RingShown()) << "two frames past the window";
}
