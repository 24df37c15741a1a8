#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <memory>

#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "rendering/ColliderOutlines.h"
#include "support/Canvas.h"
#include "support/PhysicsScene.h"
#include "support/ProcessDisplay.h"
#include "support/TestGame.h"

namespace {

// No object kind carries it; it only turns an outline red.
const int kRedOutlineBit = 0x8;

// A boxed object tagged with the red bit, built the way the factory builds a blocker.
std::shared_ptr<RigidBodyComponent> MarkedBox(sf::Vector2f position, sf::Vector2f size) {
    auto object = std::make_shared<GameObject>("Marked", ObjectTag::Level | kRedOutlineBit, position);
    // Registered, as the game registers every object it builds, so that the
    // registry frees the object and its components at exit.
    GameObjectManager::Instance()->Add(object);
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
    auto box = std::make_shared<BoxCollisionComponent>(false, size, object, body);
    body->AddCollider(box);
    object->AddComponent(body);
    object->AddComponent(box);
    object->Reset();
    return body;
}

TEST(ColliderOutlineDrawingTest, OutlinesAreDrawnInTheirOwnersColoursWithTheirInsidesLeftClear) {
    UsePrivateDisplay();
    PhysicsScene scene;
    // Circle centred on (42, 42); boxes spanning x 100..160 and y 20..60, and x 20..60 and y 90..110.
    const Player player = scene.AddPlayer({10.f, 10.f});
    const Blocker blocker = scene.AddBlocker({100.f, 20.f}, {60.f, 40.f});
    const auto marked = MarkedBox({20.f, 90.f}, {40.f, 20.f});

    Canvas canvas(200, 120, sf::Color::Black);
    for (const auto& body : {player.body, blocker.body, marked}) {
        ColliderOutlines::DrawEach(*body, canvas.target());
    }
    const sf::Image picture = canvas.Snapshot();

    // The one-pixel outlines lie just outside each shape.
    EXPECT_EQ(picture.getPixel(42, 9), sf::Color::Green);
    EXPECT_EQ(picture.getPixel(74, 42), sf::Color::Green);
    EXPECT_EQ(picture.getPixel(42, 42), sf::Color::Black);
    EXPECT_EQ(picture.getPixel(130, 19), sf::Color::Yellow);
    EXPECT_EQ(picture.getPixel(99, 40), sf::Color::Yellow);
    EXPECT_EQ(picture.getPixel(130, 40), sf::Color::Black);
    EXPECT_EQ(picture.getPixel(40, 110), sf::Color::Red);
    EXPECT_EQ(picture.getPixel(40, 100), sf::Color::Black);
}

TEST(ColliderOutlineDrawingTest, ABodyWithABoxAndACircleGetsBothOutlinesDrawn) {
    UsePrivateDisplay();
    PhysicsScene scene;
    const Player player = scene.AddPlayer({10.f, 10.f});
    auto box = std::make_shared<BoxCollisionComponent>(false, sf::Vector2f(20.f, 20.f), player.object, player.body);
    player.body->AddCollider(box);
    box->SetPosition({100.f, 20.f});

    Canvas canvas(200, 120, sf::Color::Black);
    ColliderOutlines::DrawEach(*player.body, canvas.target());
    const sf::Image picture = canvas.Snapshot();

    EXPECT_EQ(picture.getPixel(42, 9), sf::Color::Green);
    EXPECT_EQ(picture.getPixel(110, 19), sf::Color::Green);
}

TEST(ColliderOutlineDrawingTest, TheFrameDrawsTheOutlinesOfActiveObjectsOnly) {
    UsePrivateDisplay();
    TestGame frameLoop;
    frameLoop.OpenWindow();
    PhysicsScene scene;
    // Bullet circles centred on (12, 12) and (44, 44).
    scene.AddBullet({4.f, 4.f});
    const Bullet hidden = scene.AddBullet({36.f, 36.f});
    hidden.object->active = false;

    frameLoop.game.Draw();
    sf::Texture frame;
    ASSERT_TRUE(frame.create(frameLoop.game.window.getSize().x, frameLoop.game.window.getSize().y));
    frame.update(frameLoop.game.window);
    const sf::Image picture = frame.copyToImage();

    EXPECT_EQ(picture.getPixel(12, 3), sf::Color::Yellow);
    EXPECT_EQ(picture.getPixel(44, 35), sf::Color::Black);
}

}  // namespace
