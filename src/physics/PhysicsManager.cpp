#include "physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"
#include "physics/ShapeTests.h"

namespace {

const float kDamping = 0.95f;
// Slower than this (pixels per second) a body is at rest. Damping alone never
// reaches zero in floating point: a blocker nudged by a contact would keep a
// tiny velocity for ever, which makes every later resting contact look like
// it separates and skips its positional correction.
const float kRestSpeed = 1e-6f;
const float kPenetrationSlop = 0.01f;
const float kCorrectionShare = 0.2f;
const int kKindBits = ObjectTag::Player | ObjectTag::Bullet | ObjectTag::Blocker;

float SettleAtRest(float speed) {
    return std::fabs(speed) < kRestSpeed ? 0.f : speed;
}

float Dot(sf::Vector2f a, sf::Vector2f b) {
    return a.x * b.x + a.y * b.y;
}

// Moves a body's owner and every one of its colliders by the same displacement.
void Displace(RigidBodyComponent& body, sf::Vector2f displacement) {
    body.owner->move(displacement);
    for (const auto& collider : body.colliders) {
        collider->Move(displacement);
    }
}

bool SameKind(int tagsA, int tagsB) {
    const int shared = tagsA & tagsB & kKindBits;
    return shared == ObjectTag::Player || shared == ObjectTag::Bullet || shared == ObjectTag::Blocker;
}

bool EitherDisabled(const CollisionComponent& a, const CollisionComponent& b) {
    return a.disabled || b.disabled;
}

const Circle& CircleOf(const CollisionComponent& collider) {
    return static_cast<const CircleCollisionComponent&>(collider).circle;
}

const sf::FloatRect& BoxOf(const CollisionComponent& collider) {
    return static_cast<const BoxCollisionComponent&>(collider).rect;
}

}  // namespace

PhysicsManager* PhysicsManager::Instance() {
    static PhysicsManager instance;
    return &instance;
}

PhysicsManager::~PhysicsManager() {
    for (const auto& body : bodies) {
        body->owner->ReleaseComponents();
    }
}

void PhysicsManager::AddBody(std::shared_ptr<RigidBodyComponent> body) {
    bodies.push_back(std::move(body));
}

int PhysicsManager::Advance(float frameTime) {
    int steps = 0;
    accumulator += frameTime;
    while (accumulator > frameTime) {
        Step(frameTime);
        accumulator -= frameTime;
        ++steps;
    }
    return steps;
}

void PhysicsManager::Step(float dt) {
    collisions.clear();
    Detect();
    Resolve();
    Integrate(dt);
}

void PhysicsManager::Detect() {
    // The bullet pool makes most bodies inactive, so the active flag is read
    // before anything else of a body.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]->owner->active) {
            continue;
        }
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            if (bodies[j]->owner->active) {
                DetectPair(bodies[i], bodies[j]);
            }
        }
    }
}

void PhysicsManager::DetectPair(const std::shared_ptr<RigidBodyComponent>& a,
                                const std::shared_ptr<RigidBodyComponent>& b) {
    const int ta = a->owner->tags;
    const int tb = b->owner->tags;
    if (SameKind(ta, tb) || (a->mass == 0.f && b->mass == 0.f)) {
        return;
    }
    const bool playerAndBullet = ((ta | tb) & (ObjectTag::Player | ObjectTag::Bullet)) ==
                                 (ObjectTag::Player | ObjectTag::Bullet);
    const bool playerThenBlocker = (tb & ObjectTag::Blocker) && (ta & ObjectTag::Player);
    const bool blockerThenPlayer = (ta & ObjectTag::Blocker) && (tb & ObjectTag::Player);
    for (const auto& colliderA : a->colliders) {
        for (const auto& colliderB : b->colliders) {
            if (playerAndBullet) {
                if (TestCircleCircle(CircleOf(*colliderA), CircleOf(*colliderB)).hit &&
                    !EitherDisabled(*colliderA, *colliderB)) {
                    a->OnCollision(b);
                }
            } else if (playerThenBlocker || blockerThenPlayer) {
                const ShapeHit hit = playerThenBlocker ? TestCircleBox(CircleOf(*colliderA), BoxOf(*colliderB))
                                                       : TestCircleBox(CircleOf(*colliderB), BoxOf(*colliderA));
                if (hit.hit && !EitherDisabled(*colliderA, *colliderB)) {
                    const sf::Vector2f normal = playerThenBlocker ? hit.normal : -hit.normal;
                    collisions.push_back(std::make_shared<CollisionData>(CollisionData{a, b, hit.penetration, normal}));
                    a->OnCollision(b);
                }
            }
        }
    }
}

void PhysicsManager::Resolve() {
    for (const auto& contact : collisions) {
        RigidBodyComponent& a = *contact->a;
        RigidBodyComponent& b = *contact->b;
        const float separatingSpeed = Dot(a.velocity - b.velocity, contact->normal);
        if (separatingSpeed > 0.f) {
            continue;
        }
        const float inverseMassSum = a.inverseMass + b.inverseMass;
        const float impulse = -(1.f + a.bounciness) * separatingSpeed / inverseMassSum;
        a.velocity += a.inverseMass * impulse * contact->normal;
        b.velocity -= b.inverseMass * impulse * contact->normal;
        const float correction = std::max(contact->penetration - kPenetrationSlop, 0.f) / inverseMassSum *
                                 kCorrectionShare;
        Displace(a, a.inverseMass * correction * contact->normal);
        Displace(b, -b.inverseMass * correction * contact->normal);
    }
}

void PhysicsManager::Integrate(float dt) {
    for (const auto& body : bodies) {
        if (!body->owner->active) {
            continue;
        }
        sf::Vector2f sum;
        for (const sf::Vector2f& force : body->forces) {
            sum += force;
        }
        for (const sf::Vector2f& force : body->pendingForces) {
            sum += force;
        }
        body->pendingForces.clear();
        body->acceleration = sum * body->inverseMass;
        body->velocity += body->acceleration * dt;
        body->velocity *= kDamping;
        body->velocity = {SettleAtRest(body->velocity.x), SettleAtRest(body->velocity.y)};
        Displace(*body, body->velocity * dt);
    }
}
