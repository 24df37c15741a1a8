/*
 * Pins down where a SpriteComponent puts its sprite relative to the owner. Placement takes two
 * steps: SetSprite uses half the sprite's size as offset and origin and centres the sprite on the
 * owner, then Update moves it to the owner's position plus that offset and gives it the owner's
 * rotation. The tests change the owner or the sprite around these steps and compare the resulting
 * bounds, position or rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "objects/UpdateManager.h"
#include "rendering/SpriteComponent.h"
#include "support/ProcessDisplay.h"
#include "support/TestGame.h"

namespace {

// Width and height differ so that swapped axes show; their halves, 32 and 16, are the offset a
// blank sprite gives.
const float kSpriteWidth = 64.f;
const float kSpriteHeight = 32.f;
const sf::Vector2f kOwnerPosition(100.f, 100.f);

// A sprite's size is its texture rectangle; no texture is needed to place it.
std::shared_ptr<sf::Sprite> BlankSprite() {
    auto sprite = std::make_shared<sf::Sprite>();
    sprite->setTextureRect(sf::IntRect(0, 0, static_cast<int>(kSpriteWidth), static_cast<int>(kSpriteHeight)));
    return sprite;
}

struct SpritedObject {
    std::shared_ptr<GameObject> owner;
    std::shared_ptr<SpriteComponent> component;
};

SpritedObject MakeSpritedObject(sf::Vector2f position) {
    auto owner = std::make_shared<GameObject>("Player", ObjectTag::Level | ObjectTag::Player, position);
    // Registered, as the game registers every object it builds, so that the
    // registry frees the object and its components at exit.
    GameObjectManager::Instance()->Add(owner);
    auto component = std::make_shared<SpriteComponent>(1, owner);
    // Once attached, the component is updated through its owner when the game updates its objects.
    owner->AddComponent(component);
    component->SetSprite(BlankSprite());
    return {owner, component};
}

}  // namespace

TEST(SpriteComponent, StartsEmptyWithoutOffset) {
    const auto owner = std::make_shared<GameObject>("Player", ObjectTag::Player);
    const SpriteComponent component(4, owner);

    EXPECT_FALSE(component.sprite);
    EXPECT_EQ(component.offset, sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(component.layer, 4);
    EXPECT_EQ(component.owner, owner);
}

// The origin (32, 16) lies on (100, 100), so until an update the sprite covers 68 to 132 across
// and 84 to 116 down.
TEST(SpriteComponent, SetSpriteCentresTheSpriteOnTheOwnerUntilTheFirstUpdate) {
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);
    const sf::Sprite& sprite = *object.component->sprite;

    EXPECT_EQ(object.component->offset, sf::Vector2f(32.f, 16.f));
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(32.f, 16.f));
    EXPECT_EQ(sprite.getPosition(), kOwnerPosition);
}

TEST(SpriteComponent, SetSpriteSharesTheSpriteAndReleasesThePreviousOne) {
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);
    // A weak pointer does not keep the sprite alive, so it expires once the component gives up the
    // last share.
    const std::weak_ptr<sf::Sprite> previous = object.component->sprite;
    const auto replacement = BlankSprite();
    replacement->setTextureRect(sf::IntRect(0, 0, 10, 40));

    object.component->SetSprite(replacement);

    EXPECT_TRUE(previous.expired());
    EXPECT_EQ(object.component->sprite, replacement);
    EXPECT_EQ(object.component->offset, sf::Vector2f(5.f, 20.f));
}

TEST(SpriteComponent, UpdatePutsTheTopLeftCornerOnTheOwner) {
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);

    object.component->Update(0.f);

    EXPECT_EQ(object.component->sprite->getGlobalBounds(), sf::FloatRect(100.f, 100.f, 64.f, 32.f));
}

TEST(SpriteComponent, UpdateTurnsTheSpriteAboutItsCentreWithTheOwner) {
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);
    object.owner->setRotation(90.f);

    object.component->Update(0.f);

    const sf::Sprite& sprite = *object.component->sprite;
    EXPECT_FLOAT_EQ(sprite.getRotation(), 90.f);
    // The centre stays at (100 + 32, 100 + 16) = (132, 116). A quarter turn swaps the half sizes,
    // so the box starts at 132 - 16 = 116 across and 116 - 32 = 84 down. Sine and cosine are
    // rounded, hence the tolerance.
    const sf::Vector2f centre = sprite.getTransform().transformPoint(32.f, 16.f);
    EXPECT_NEAR(centre.x, 132.f, 1e-3f);
    EXPECT_NEAR(centre.y, 116.f, 1e-3f);
    const sf::FloatRect bounds = sprite.getGlobalBounds();
    EXPECT_NEAR(bounds.left, 116.f, 1e-3f);
    EXPECT_NEAR(bounds.top, 84.f, 1e-3f);
    EXPECT_NEAR(bounds.width, 32.f, 1e-3f);
    EXPECT_NEAR(bounds.height, 64.f, 1e-3f);
}

// The position is still (132, 116), but the doubled sprite reaches 64 and 32 from it, which puts
// its corner at (68, 84).
TEST(SpriteComponent, AScaledSpriteKeepsTheUnscaledHalfSizeSoItsCornerLeavesTheOwner) {
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);
    object.component->sprite->setScale(2.f, 2.f);

    object.component->Update(0.f);

    EXPECT_EQ(object.component->offset, sf::Vector2f(32.f, 16.f));
    EXPECT_EQ(object.component->sprite->getOrigin(), sf::Vector2f(32.f, 16.f));
    EXPECT_EQ(object.component->sprite->getGlobalBounds(), sf::FloatRect(68.f, 84.f, 128.f, 64.f));
}

TEST(SpriteComponent, TheOwnersOriginAndScaleAreNotAppliedToTheSprite) {
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);
    object.owner->setOrigin(10.f, 10.f);
    object.owner->setScale(3.f, 3.f);

    object.component->Update(0.f);

    EXPECT_EQ(object.component->sprite->getGlobalBounds(), sf::FloatRect(100.f, 100.f, 64.f, 32.f));
}

TEST(SpriteComponent, AnInactiveOwnersSpriteStaysPutUntilTheOwnerIsActiveAgain) {
    UsePrivateDisplay();
    TestGame frameLoop;
    const SpritedObject object = MakeSpritedObject(kOwnerPosition);
    UpdateManager::Instance()->Add(object.owner);
    object.owner->active = true;
    // Moves the sprite off the place SetSprite gave it, so the bounds checked below show a sprite
    // that was placed once and then left alone.
    frameLoop.game.Update(0.f);

    object.owner->active = false;
    object.owner->setPosition(300.f, 200.f);
    object.owner->setRotation(90.f);
    frameLoop.game.Update(0.f);
    EXPECT_EQ(object.component->sprite->getGlobalBounds(), sf::FloatRect(100.f, 100.f, 64.f, 32.f));

    object.owner->active = true;
    frameLoop.game.Update(0.f);
    EXPECT_EQ(object.component->sprite->getPosition(), sf::Vector2f(332.f, 216.f));
    EXPECT_FLOAT_EQ(object.component->sprite->getRotation(), 90.f);
}

// The sprite's own rotation is compared, not the owner's last one: a sprite
// turned by itself is brought back even when its owner has not turned.
TEST(SpriteComponent, UpdateLeavesTheSpriteAtItsOwnersRotationWhateverItHadBefore) {
    struct Case {
        float ownerRotation;
        float spriteRotation;
    };
    // SFML folds a sprite's angle into one turn, so -90 is stored as 270, while -0 keeps its sign.
    // 359.5 and 0.5 are one degree apart on the circle and must still count as different.
    const Case cases[] = {
        {0.f, 0.f}, {90.f, 0.f}, {0.f, 90.f}, {359.5f, 359.5f}, {359.5f, 0.5f}, {-0.f, 0.f}, {0.f, -0.f}, {-90.f, 270.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.ownerRotation << ", sprite " << c.spriteRotation);
        const SpritedObject object = MakeSpritedObject(kOwnerPosition);
        object.owner->setRotation(c.ownerRotation);
        sf::Sprite& sprite = *object.component->sprite;
        sprite.setRotation(c.spriteRotation);
        // SFML works out the transform on demand and keeps it. Asking here stores the one with the
        // old rotation, so a stale transform after the update would show in the corners below.
        sprite.getTransform();

        object.component->Update(0.f);

        // Built from the same origin, position and angle, it goes through the same float
        // operations, so the corners can be compared exactly.
        sf::Transformable expected;
        expected.setOrigin(sprite.getOrigin());
        expected.setPosition(kOwnerPosition + object.component->offset);
        expected.setRotation(object.owner->getRotation());
        // 0 and -0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(sprite.getRotation()), std::signbit(object.owner->getRotation()));
        EXPECT_EQ(sprite.getRotation(), object.owner->getRotation());
        for (const sf::Vector2f corner : {sf::Vector2f(0.f, 0.f), sf::Vector2f(kSpriteWidth, kSpriteHeight)}) {
            EXPECT_EQ(sprite.getTransform().transformPoint(corner), expected.getTransform().transformPoint(corner));
        }
    }
}
