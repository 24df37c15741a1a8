/*
 * Checks that Reset() returns an object and its physics parts to their starting state, and that
 * InitComponents() starts components in order until one fails. The reset tests first push each
 * value away from its start, then reset and compare, so a value that Reset() forgot would be seen.
 * The start test uses StartRecorder components that note each Init() call in a shared list. That
 * list shows which components were reached, beyond the result that InitComponents() returns.
 */
#include "objects/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/ObjectTag.h"
#include "rendering/SpriteComponent.h"
#include "support/PhysicsScene.h"

namespace {

const sf::Vector2f kStart(300.f, 200.f);

TEST(ObjectResetTest, AMovingTurnedPlayerIsBackAtItsStartAtRestWithItsScaleKept) {
    PhysicsScene scene;
    const Player player = scene.AddPlayer(kStart);
    const auto sprite = player.object->GetComponent<SpriteComponent>();
    player.object->active = false;
    player.object->setPosition(640.f, 480.f);
    player.object->setRotation(135.f);
    player.object->setScale(2.f, 3.f);
    player.body->AddPersistentForce({10.f, 0.f});
    player.body->AddStepForce({0.f, 10.f});
    player.body->acceleration = {40.f, 40.f};
    player.body->velocity = {120.f, -60.f};
    player.body->Update(0.f);
    sprite->Update(0.f);

    player.object->Reset();

    EXPECT_TRUE(player.object->active);
    EXPECT_EQ(player.object->getPosition(), kStart);
    EXPECT_EQ(player.object->getRotation(), 0.f);
    // Scale is the exception: Reset() clears the rotation but leaves the scale as it was set
    // above.
    EXPECT_EQ(player.object->getScale(), sf::Vector2f(2.f, 3.f));
    EXPECT_TRUE(player.body->forces.empty());
    EXPECT_TRUE(player.body->pendingForces.empty());
    EXPECT_EQ(player.body->acceleration, sf::Vector2f());
    EXPECT_EQ(player.body->velocity, sf::Vector2f());
    // The collider's circle and its shape each store a position of their own, so moving the object
    // alone would leave them behind.
    EXPECT_EQ(player.collider->circle.position, kStart);
    EXPECT_EQ(player.collider->GetShape().getPosition(), kStart);
    // The sprite's own offset comes back with its next update.
    EXPECT_EQ(sprite->sprite->getPosition(), kStart);
}

TEST(ObjectResetTest, ABlockersBoxHasItsCornerAtTheStartAfterReset) {
    PhysicsScene scene;
    const Blocker blocker = scene.AddBlocker(kStart, {40.f, 20.f});
    // Shifts the box away from its object, so Reset() has to place it anew from the start position
    // and cannot rely on the object's own movement.
    blocker.collider->Move({15.f, 15.f});

    blocker.object->Reset();

    // The rectangle is given as left, top, width and height: the start (300, 200) is its top left
    // corner, not its centre, and the size stays 40 by 20.
    EXPECT_EQ(blocker.collider->rect, sf::FloatRect(kStart.x, kStart.y, 40.f, 20.f));
}

TEST(ObjectResetTest, AnObjectWithoutBodyOrSpriteIsOnlyActivatedPlacedAndUnturned) {
    // No components are added, so Reset() has to cope with finding neither a body nor a sprite nor
    // a collider.
    GameObject object("Spawner", ObjectTag::Level | ObjectTag::Spawner, kStart);
    object.setPosition(10.f, 10.f);
    object.setRotation(90.f);
    object.setOrigin(4.f, 5.f);

    object.Reset();

    EXPECT_TRUE(object.active);
    EXPECT_EQ(object.getPosition(), kStart);
    EXPECT_EQ(object.getRotation(), 0.f);
    EXPECT_EQ(object.getOrigin(), sf::Vector2f(4.f, 5.f));
}

}  // namespace

namespace {

// Writes its label into `started` as it is started, and starts as told.
class StartRecorder : public Component {
public:
    // Keeps a reference to the caller's list, which therefore has to outlive the component.
    StartRecorder(std::shared_ptr<GameObject> owner, std::string label, bool starts, std::vector<std::string>& started)
        : Component(std::move(owner)), label(std::move(label)), starts(starts), started(started) {}

    bool Init() override {
        // Noted before the result is returned, so a component that fails to start is in the list
        // as well.
        started.push_back(label);
        return starts;
    }

    std::string label;
    bool starts;
    std::vector<std::string>& started;
};

}  // namespace

TEST(GameObjectStart, ComponentsStartInTheOrderAddedAndTheFirstThatCannotStopsTheRest) {
    // The failing component is the last one in the started list: with {true, false, true} the
    // labels are "0" and "1", and "2" is never reached. An object without components counts as
    // started.
    const struct {
        const char* what;
        std::vector<bool> starts;
        bool result;
        std::vector<std::string> started;
    } cases[] = {
        {"no components", {}, true, {}},
        {"all start", {true, true, true}, true, {"0", "1", "2"}},
        {"the first fails", {false, true}, false, {"0"}},
        {"the last fails", {true, true, false}, false, {"0", "1", "2"}},
        {"a middle one fails", {true, false, true}, false, {"0", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> started;
        auto object = std::make_shared<GameObject>("Thing", 0);
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            object->AddComponent(std::make_shared<StartRecorder>(object, std::to_string(i), c.starts[i], started));
        }
        EXPECT_EQ(object->InitComponents(), c.result);
        EXPECT_EQ(started, c.started);
        // The object and its components own each other, and this object is not registered with the
        // manager, so the test has to break the cycle itself or they would never be freed.
        object->ReleaseComponents();
    }
}
