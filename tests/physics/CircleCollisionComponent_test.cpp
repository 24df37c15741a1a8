/*
 * Checks that the circle a collider uses for overlap tests and the outline drawn for it agree.
 * With no origin set, both have their reference point at the circle's upper left corner, so a
 * centre is that point plus the radius on both axes. The tests compare circle and outline after
 * moves, feed circles straight to TestCircleCircle, and hold the collider's outline against one
 * assembled with plain SFML setters. No physics step runs, so positions change only through Move
 * and SetPosition.
 */
#include "physics/CircleCollisionComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/ObjectTag.h"
#include "physics/ShapeOverlap.h"
#include "support/PhysicsScene.h"

namespace {

const sf::Vector2f kPlayerStart(200.f, 200.f);
const float kTolerance = 1e-4f;

// Takes the middle of the global bounds. The outline's thickness widens them alike on opposite
// sides, and 40 points put a vertex at each of the four extremes, so the middle is the circle's
// centre: 200 + 32 = 232 for the player.
sf::Vector2f OutlineCentre(const CircleCollisionComponent& collider) {
    const sf::FloatRect bounds = collider.GetShape().getGlobalBounds();
    return {bounds.left + bounds.width * 0.5f, bounds.top + bounds.height * 0.5f};
}

TEST(CircleColliderTest, APlayersCircleStartsAtThePlayerWithItsRadiusAndOutline) {
    PhysicsScene scene;
    const Player player = scene.AddPlayer(kPlayerStart);
    const Circle circle = *player.collider->GetCircle();
    EXPECT_EQ(circle.position, kPlayerStart);
    EXPECT_EQ(circle.radius, PhysicsScene::kPlayerRadius);
    const sf::CircleShape outline = player.collider->GetShape();
    EXPECT_EQ(outline.getPosition(), kPlayerStart);
    EXPECT_EQ(outline.getRadius(), PhysicsScene::kPlayerRadius);
    EXPECT_EQ(outline.getPointCount(), 40u);
}

TEST(CircleColliderTest, MoveShiftsCircleAndOutlineAndSetPositionStartsAfresh) {
    PhysicsScene scene;
    const auto collider = scene.AddPlayer(kPlayerStart).collider;
    // The shifts add up: 200 + 3 + 1 = 204 and 200 - 2 + 1 = 199.
    collider->Move({3.f, -2.f});
    collider->Move({1.f, 1.f});
    EXPECT_EQ(collider->circle.position, sf::Vector2f(204.f, 199.f));
    EXPECT_EQ(collider->GetShape().getPosition(), sf::Vector2f(204.f, 199.f));

    // The new position replaces the moved one and only the offset is added: (10, 20) + (5, 6) =
    // (15, 26), with nothing left of the earlier shift of (4, -1).
    collider->offset = {5.f, 6.f};
    collider->SetPosition({10.f, 20.f});
    EXPECT_EQ(collider->circle.position, sf::Vector2f(15.f, 26.f));
    EXPECT_EQ(collider->GetShape().getPosition(), sf::Vector2f(15.f, 26.f));
    EXPECT_EQ(collider->circle.radius, PhysicsScene::kPlayerRadius);
}

struct DrawnContactCase {
    std::string name;
    sf::Vector2f bulletPosition;
    bool hit;
};

// The player's outline is centred on (232, 232); player and bullet meet when
// their drawn centres are closer than sqrt(32² + 8²) = 32.98.
const std::vector<DrawnContactCase> kDrawnContactCases = {
    {"drawn 30 apart, reference points 59 apart", {254.f, 224.f}, true},
    {"drawn 32 apart below", {224.f, 256.f}, true},
    {"drawn 34 apart, inside the sum of the radii", {258.f, 224.f}, false},
    {"drawn 50 apart, reference points 20 apart", {180.f, 200.f}, false},
};

TEST(CircleColliderTest, APlayerAndABulletMeetWhereTheirOutlinesAreDrawn) {
    PhysicsScene scene;
    const Player player = scene.AddPlayer(kPlayerStart);
    const sf::Vector2f playerCentre = OutlineCentre(*player.collider);
    EXPECT_NEAR(playerCentre.x, 232.f, kTolerance);
    EXPECT_NEAR(playerCentre.y, 232.f, kTolerance);

    for (const DrawnContactCase& c : kDrawnContactCases) {
        SCOPED_TRACE(c.name);
        const Bullet bullet = scene.AddBullet(c.bulletPosition);
        const sf::Vector2f bulletCentre = OutlineCentre(*bullet.collider);
        EXPECT_NEAR(bulletCentre.x, c.bulletPosition.x + PhysicsScene::kBulletRadius, kTolerance);
        EXPECT_NEAR(bulletCentre.y, c.bulletPosition.y + PhysicsScene::kBulletRadius, kTolerance);
        // In the third case the centres are 34 apart: less than 32 + 8 = 40, yet more than 32.98,
        // so no hit. In the fourth they differ by (44, 24), about 50, though the reference points
        // are only 20 apart.
        EXPECT_EQ(TestCircleCircle(*player.collider->GetCircle(), *bullet.collider->GetCircle()).hit, c.hit);
    }
}

// The outline as each setter leaves it, built the long way.
sf::CircleShape OutlineBuiltSetterBySetter(const GameObject& owner, float radius, sf::Color colour) {
    // Radius 0 and 30 points are overwritten by the setters below, so the result has the wanted
    // radius and 40 points.
    sf::CircleShape outline(0.f, 30);
    outline.setPosition(owner.getPosition());
    outline.setOrigin(owner.getOrigin());
    outline.setRadius(radius);
    outline.setPointCount(40);
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineThickness(1.f);
    outline.setOutlineColor(colour);
    return outline;
}

TEST(CircleColliderTest, OutlinesOfEveryRadiusAreThoseTheSettersBuild) {
    struct Built {
        int tags;
        float radius;
        sf::Color colour;
    };
    // A radius seen again after another keeps its own outline.
    const std::vector<Built> built = {{ObjectTag::Bullet, 8.f, sf::Color::Yellow},
                                      {ObjectTag::Player, 32.f, sf::Color::Green},
                                      {ObjectTag::Player, 8.f, sf::Color::Green},
                                      {ObjectTag::Bullet, 32.f, sf::Color::Yellow}};
    // Radii 8 and 32 each appear with both colours, so an outline reused by radius alone would
    // show the wrong colour here.
    for (const Built& b : built) {
        SCOPED_TRACE("radius " + std::to_string(b.radius));
        const auto owner = std::make_shared<GameObject>("Owner", b.tags, sf::Vector2f(40.f, 30.f));
        owner->setOrigin(3.f, 4.f);
        const auto body = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
        const CircleCollisionComponent collider(false, owner, body, b.radius);
        const sf::CircleShape expected = OutlineBuiltSetterBySetter(*owner, b.radius, b.colour);
        const sf::CircleShape& actual = collider.Outline();
        EXPECT_EQ(actual.getRadius(), expected.getRadius());
        // SFML derives a circle's points from the point count, so with differing counts the
        // comparisons below would mean little; the assertion ends the test instead.
        ASSERT_EQ(actual.getPointCount(), expected.getPointCount());
        for (std::size_t i = 0; i < expected.getPointCount(); ++i) {
            EXPECT_EQ(actual.getPoint(i), expected.getPoint(i)) << "point " << i;
        }
        EXPECT_EQ(actual.getLocalBounds(), expected.getLocalBounds());
        EXPECT_EQ(actual.getGlobalBounds(), expected.getGlobalBounds());
        EXPECT_EQ(actual.getOutlineThickness(), expected.getOutlineThickness());
        EXPECT_EQ(actual.getOutlineColor(), expected.getOutlineColor());
        EXPECT_EQ(actual.getFillColor(), expected.getFillColor());
        EXPECT_EQ(actual.getPosition(), expected.getPosition());
        EXPECT_EQ(actual.getOrigin(), expected.getOrigin());
    }
}

// The outline is built only when first asked for, but as the owner stood when
// the collider was made; asked for again, it is the same outline, moved along.
TEST(CircleColliderTest, AnOutlineAskedForLateIsTheOneTheColliderWasMadeWith) {
    const auto owner = std::make_shared<GameObject>("Owner", ObjectTag::Bullet, sf::Vector2f(40.f, 30.f));
    owner->setOrigin(3.f, 4.f);
    const auto body = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
    CircleCollisionComponent collider(false, owner, body, 8.f);
    // Built before the owner is changed, because the helper reads the owner's position and origin
    // at the time of the call.
    const sf::CircleShape expected = OutlineBuiltSetterBySetter(*owner, 8.f, sf::Color::Yellow);
    // Both changes come before the first Outline call: read late, they would give origin (9, 9)
    // and a green line instead of (3, 4) and yellow.
    owner->setOrigin(9.f, 9.f);
    owner->tags = ObjectTag::Player;

    const sf::CircleShape& first = collider.Outline();
    EXPECT_EQ(first.getOrigin(), expected.getOrigin());
    EXPECT_EQ(first.getOutlineColor(), expected.getOutlineColor());
    EXPECT_EQ(first.getGlobalBounds(), expected.getGlobalBounds());

    collider.Move({5.f, -5.f});
    const sf::CircleShape& again = collider.Outline();
    // Equal addresses show that Move shifted the existing outline rather than having a new one
    // built: (40, 30) + (5, -5) = (45, 25).
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.getPosition(), sf::Vector2f(45.f, 25.f));
    EXPECT_EQ(again.getOrigin(), expected.getOrigin());
}

}  // namespace
