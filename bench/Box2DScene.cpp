/*
 * Copies the active bodies into a Box2D world once, at construction, picking a box or circles by
 * the owner's tags; the source bodies are only read. Lengths, velocities and forces are all
 * divided by the same scale, while masses stay as they are, so accelerations shrink in step with
 * distances. Bodies with a persistent force are also listed in `pushed`, which Step goes through
 * before advancing the world.
 */
#include "Box2DScene.h"

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/Circle.h"
#include "physics/CollisionComponent.h"
#include "physics/RigidBodyComponent.h"

namespace {

// Box2D is tuned for bodies of a tenth of a metre to ten metres.
const float kPixelsPerMetre = 32.f;
// Box2D lets two fixtures meet only if each one's mask holds the other's category. Two players
// fail, as a player's mask is 0x2 | 0x4 = 0x6 and lacks 0x1.
const uint16 kPlayerBit = 0x1;
const uint16 kBulletBit = 0x2;
const uint16 kBlockerBit = 0x4;
const int32 kVelocityIterations = 8;
const int32 kPositionIterations = 3;

b2Vec2 Metres(sf::Vector2f pixels) {
    return {pixels.x / kPixelsPerMetre, pixels.y / kPixelsPerMetre};
}

}  // namespace

Box2DScene::Box2DScene(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies) {
    for (const auto& body : bodies) {
        if (!body->owner->active) {
            continue;
        }
        const int tags = body->owner->tags;
        if (tags & ObjectTag::Blocker) {
            AddBox(*body);
        } else if (tags & (ObjectTag::Player | ObjectTag::Bullet)) {
            AddCircle(*body, (tags & ObjectTag::Bullet) != 0);
        }
    }
}

void Box2DScene::AddCircle(const RigidBodyComponent& body, bool bullet) {
    for (const auto& collider : body.colliders) {
        const Circle* circle = collider->AsCircle();
        if (!circle) {
            continue;
        }
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        // The circle's position is the corner of its bounding square, but Box2D wants the centre:
        // a corner at (100, 50) with radius 8 gives (108, 58) pixels, or (3.375, 1.8125) metres.
        definition.position = Metres(circle->position + sf::Vector2f(circle->radius, circle->radius));
        definition.linearVelocity = Metres(body.velocity);
        // At a step of 1/60 s this scales speed by 1 / (1 + 3 / 60), about 0.952.
        definition.linearDamping = 3.f;
        b2Body* made = world.CreateBody(&definition);
        b2CircleShape shape;
        shape.m_radius = circle->radius / kPixelsPerMetre;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.f;
        fixture.isSensor = bullet;
        fixture.filter.categoryBits = bullet ? kBulletBit : kPlayerBit;
        fixture.filter.maskBits = bullet ? kPlayerBit : kBulletBit | kBlockerBit;
        made->CreateFixture(&fixture);
        // CreateFixture works out the mass from the density, so the body's own mass must be set
        // after it.
        b2MassData mass;
        made->GetMassData(&mass);
        mass.mass = body.mass;
        made->SetMassData(&mass);
        sf::Vector2f force;
        for (const sf::Vector2f& persistent : body.forces) {
            force += persistent;
        }
        if (force != sf::Vector2f()) {
            pushed.emplace_back(made, Metres(force));
        }
    }
}

void Box2DScene::AddBox(const RigidBodyComponent& body) {
    for (const auto& collider : body.colliders) {
        const sf::FloatRect* box = collider->AsBox();
        if (!box) {
            continue;
        }
        b2BodyDef definition;
        definition.type = b2_staticBody;
        // The rectangle is given by its corner, the Box2D shape by its centre and half sizes: a
        // width of 64 pixels becomes a half width of 1 metre.
        definition.position = Metres({box->left + box->width * 0.5f, box->top + box->height * 0.5f});
        b2Body* made = world.CreateBody(&definition);
        b2PolygonShape shape;
        shape.SetAsBox(box->width * 0.5f / kPixelsPerMetre, box->height * 0.5f / kPixelsPerMetre);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.filter.categoryBits = kBlockerBit;
        fixture.filter.maskBits = kPlayerBit;
        made->CreateFixture(&fixture);
    }
}

void Box2DScene::Step(float dt) {
    for (const auto& [body, force] : pushed) {
        // Box2D clears applied forces after a step, so they are given again each time; `true`
        // wakes a sleeping body.
        body->ApplyForceToCenter(force, true);
    }
    world.Step(dt, kVelocityIterations, kPositionIterations);
}
