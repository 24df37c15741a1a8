#include "physics/CircleCollisionComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/ShapeTests.h"
#include "support/PhysicsScene.h"

namespace {

const sf::Vector2f kPlayerStart(200.f, 200.f);
const float kTolerance = 1e-4f;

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
    collider->Move({3.f, -2.f});
    collider->Move({1.f, 1.f});
    EXPECT_EQ(collider->circle.position, sf::Vector2f(204.f, 199.f));
    EXPECT_EQ(collider->GetShape().getPosition(), sf::Vector2f(204.f, 199.f));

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
        EXPECT_EQ(TestCircleCircle(*player.collider->GetCircle(), *bullet.collider->GetCircle()).hit, c.hit);
    }
}

}  // namespace
