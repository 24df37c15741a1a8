/*
 * Checks what box and circle colliders take from their owner and how they refer to their body.
 * Tags choose the outline colour, the origin is fixed when the collider is built, and the body is
 * held by a weak reference. The outline tests build both shapes on one owner and body, so a rule
 * kept by one shape but not the other shows up as a failure.
 */
#include "physics/CollisionComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"

namespace {

const sf::Vector2f kPosition(40.f, 30.f);
const sf::Vector2f kBoxSize(20.f, 10.f);
const float kRadius = 6.f;
const int kRedOutlineBit = 0x8;

struct OutlineColourCase {
    std::string name;
    int tags;
    sf::Color colour;
};

// The cases fix the precedence: the player tag gives green even with the red bit set, the red bit
// gives red even on a blocker, and the rest are yellow.
const std::vector<OutlineColourCase> kOutlineColourCases = {
    {"player", ObjectTag::Level | ObjectTag::Player, sf::Color::Green},
    {"player with the red bit", ObjectTag::Player | kRedOutlineBit, sf::Color::Green},
    {"red bit alone", kRedOutlineBit, sf::Color::Red},
    {"red bit on a blocker", ObjectTag::Blocker | kRedOutlineBit, sf::Color::Red},
    {"blocker", ObjectTag::Level | ObjectTag::Blocker, sf::Color::Yellow},
    {"bullet", ObjectTag::Level | ObjectTag::Bullet, sf::Color::Yellow},
    {"no tags", 0, sf::Color::Yellow},
};

TEST(ColliderOutlineTest, OutlineColourFollowsTheOwnerKind) {
    for (const OutlineColourCase& c : kOutlineColourCases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_shared<GameObject>("Owner", c.tags, kPosition);
        auto body = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
        const BoxCollisionComponent box(false, kBoxSize, owner, body);
        const CircleCollisionComponent circle(false, owner, body, kRadius);
        EXPECT_EQ(box.GetShape().getOutlineColor(), c.colour);
        EXPECT_EQ(circle.GetShape().getOutlineColor(), c.colour);
    }
}

TEST(ColliderOutlineTest, OutlinesAreOneThinTransparentLineKeepingTheOriginTheOwnerHadWhenBuilt) {
    auto owner = std::make_shared<GameObject>("Owner", ObjectTag::Player, kPosition);
    owner->setOrigin(3.f, 4.f);
    auto body = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
    const BoxCollisionComponent box(false, kBoxSize, owner, body);
    const CircleCollisionComponent circle(false, owner, body, kRadius);
    // Changed after the colliders are made but before GetShape, so an outline that read the owner
    // late would show (9, 9) rather than (3, 4).
    owner->setOrigin(9.f, 9.f);

    const sf::RectangleShape boxShape = box.GetShape();
    const sf::CircleShape circleShape = circle.GetShape();
    EXPECT_EQ(boxShape.getFillColor(), sf::Color::Transparent);
    EXPECT_EQ(circleShape.getFillColor(), sf::Color::Transparent);
    EXPECT_EQ(boxShape.getOutlineThickness(), 1.f);
    EXPECT_EQ(circleShape.getOutlineThickness(), 1.f);
    EXPECT_EQ(boxShape.getOrigin(), sf::Vector2f(3.f, 4.f));
    EXPECT_EQ(circleShape.getOrigin(), sf::Vector2f(3.f, 4.f));
}

TEST(ColliderBodyTest, AColliderRefersToItsBodyWithoutKeepingItAlive) {
    auto owner = std::make_shared<GameObject>("Owner", ObjectTag::Player, kPosition);
    auto body = std::make_shared<RigidBodyComponent>(owner, 0.f, 1.f);
    auto circle = std::make_shared<CircleCollisionComponent>(false, owner, body, kRadius);
    // The body is not added to the owner as a component, so the local pointer is the strong
    // reference that the reset below drops.
    body->AddCollider(circle);
    EXPECT_EQ(circle->body.lock(), body);

    // The body lists the collider, so a strong reference back would keep both
    // alive for ever.
    const std::weak_ptr<RigidBodyComponent> watched = body;
    body.reset();
    // The collider is still held here, so expiry shows that it has no share in the body.
    EXPECT_TRUE(watched.expired());
}

}  // namespace
