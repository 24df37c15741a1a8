/*
 * Checks where a box collider's rectangle and its outline lie, on a blocker made by the game's own
 * factory. BuildBlocker reads the new object back as the last in GameObjectManager's list. The
 * tests then place and move the box and compare both shapes with sums worked out by hand.
 */
#include "physics/BoxCollisionComponent.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/RigidBodyComponent.h"
#include "world/GameObjectFactory.h"

namespace {

const sf::Vector2f kBlockerPosition(100.f, 50.f);
const sf::Vector2f kBlockerSize(40.f, 20.f);

// A blocker as the level builds it, before play has ever started.
std::shared_ptr<GameObject> BuildBlocker() {
    GameObjectFactory().CreateBlocker(kBlockerPosition, kBlockerSize);
    return GameObjectManager::Instance()->gameObjects.back();
}

TEST(BoxColliderTest, ABlockersBoxIsCentredOnItUntilPlayPlacesItsCornerThere) {
    const auto blocker = BuildBlocker();
    const auto box = blocker->GetComponent<BoxCollisionComponent>();
    // Centred on (100, 50): left is 100 - 20 = 80 and top is 50 - 10 = 40.
    EXPECT_EQ(box->rect, sf::FloatRect(80.f, 40.f, 40.f, 20.f));
    EXPECT_EQ(*box->GetRect(), box->rect);
    // The outline already starts at the blocker's position.
    EXPECT_EQ(box->GetShape().getPosition(), kBlockerPosition);
    EXPECT_EQ(box->GetShape().getSize(), kBlockerSize);

    blocker->Reset();
    EXPECT_EQ(box->rect, sf::FloatRect(100.f, 50.f, 40.f, 20.f));
    EXPECT_EQ(box->GetShape().getPosition(), kBlockerPosition);
}

TEST(BoxColliderTest, MoveShiftsBoxAndOutlineAndSetPositionStartsAfresh) {
    const auto box = BuildBlocker()->GetComponent<BoxCollisionComponent>();
    box->SetPosition({10.f, 20.f});
    box->Move({3.f, -2.f});
    box->Move({1.f, 1.f});
    // 10 + 3 + 1 = 14 across and 20 - 2 + 1 = 19 down.
    EXPECT_EQ(box->rect, sf::FloatRect(14.f, 19.f, 40.f, 20.f));
    EXPECT_EQ(box->GetShape().getPosition(), sf::Vector2f(14.f, 19.f));

    // The offset is added to the position given and the earlier moves are forgotten: 10 + 5 = 15,
    // 20 + 6 = 26.
    box->offset = {5.f, 6.f};
    box->SetPosition({10.f, 20.f});
    EXPECT_EQ(box->rect, sf::FloatRect(15.f, 26.f, 40.f, 20.f));
    EXPECT_EQ(box->GetShape().getPosition(), sf::Vector2f(15.f, 26.f));
    EXPECT_EQ(box->GetShape().getSize(), kBlockerSize);
}

}  // namespace
