#include "physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/PlayArea.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PairKind.h"
#include "physics/RigidBodyComponent.h"
#include "physics/ShapeOverlap.h"

namespace {

const float kDamping = 0.95f;
// Slower than this (pixels per second) a body is at rest. Damping alone never
// reaches zero in floating point: a blocker nudged by a contact would keep a
// tiny velocity for ever, which makes every later resting contact look like
// it separates and skips its positional correction.
const float kRestSpeed = 1e-6f;
const float kPenetrationSlop = 0.01f;
const float kCorrectionShare = 0.2f;
// A player whose step would carry its centre into a blocker stops this far
// short of the box, so that the contact found next step pushes it back out of
// the side it came from (on the box's outline the push would have no side).
const float kStopShort = 1.f;
const float kNever = std::numeric_limits<float>::infinity();
const std::size_t kLookAhead = 8;
const std::size_t kCacheLine = 64;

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

bool EitherDisabled(const CollisionComponent& a, const CollisionComponent& b) {
    return a.disabled || b.disabled;
}

// Keeps a circle's centre within [low, high] along one axis: a move that
// would carry it further out stops at the edge and loses its speed there.
void StopAtEdges(float centre, float low, float high, float& move, float& speed) {
    if (move > 0.f && centre + move > high) {
        move = std::max(0.f, high - centre);
        speed = 0.f;
    } else if (move < 0.f && centre + move < low) {
        move = std::min(0.f, low - centre);
        speed = 0.f;
    }
}

// The fraction of the move from `start` at which it enters [low, high] along
// one axis, and the fraction at which it leaves; false if it never is inside.
bool SlabCrossing(float start, float move, float low, float high, float& enter, float& leave) {
    if (move == 0.f) {
        return start >= low && start <= high;
    }
    float first = (low - start) / move;
    float last = (high - start) / move;
    if (first > last) {
        std::swap(first, last);
    }
    enter = std::max(enter, first);
    leave = std::min(leave, last);
    return enter <= leave;
}

}  // namespace

PhysicsManager* PhysicsManager::Instance() {
    static PhysicsManager instance;
    return &instance;
}

PhysicsManager::PhysicsManager() {
    ActiveFlag::TellBodiesSwitchedOnTo([](int index) { Instance()->SwitchedOn(index); });
    ActiveFlag::TellBodiesSwitchedOffTo([](int index) { Instance()->SwitchedOff(index); });
}

PhysicsManager::~PhysicsManager() {
    for (const auto& body : bodies) {
        body->owner->ReleaseComponents();
    }
}

void PhysicsManager::AddBody(std::shared_ptr<RigidBodyComponent> body) {
    bodies.push_back(std::move(body));
    broadPhase.Forget();
}

void PhysicsManager::Remove(const ObjectSet& owners) {
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                [&](const auto& body) { return owners.count(body->owner.get()) != 0; }),
                 bodies.end());
    collisions.clear();
    touched.clear();
    integrated.clear();
    blockerBoxes.clear();
    blockerBoxesGathered = false;
    activeAtStart = nullptr;
    staticBoxes = nullptr;
    // A new body may be given a freed one's address: nothing remembered may outlive its body.
    broadPhase = BroadPhase();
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
    // A step of no finite length integrates every active body, resting blockers too.
    broadPhase.Find(bodies, std::isfinite(dt));
    Detect();
    Resolve();
    const std::vector<std::uint32_t>& listed = BodiesToIntegrate(dt);
    IntegrateListed(dt, listed);
    IntegrateBullets(dt);
    broadPhase.CheckStillAtRest(bodies, listed);
}

// The bodies that moved, and the resting ones a contact may have set moving,
// in list order. A step of no finite length integrates every active body.
const std::vector<std::uint32_t>& PhysicsManager::BodiesToIntegrate(float dt) {
    if (touched.empty() && std::isfinite(dt)) {
        return broadPhase.MovingBodies();
    }
    integrated = broadPhase.MovingBodies();
    const auto moved = static_cast<std::ptrdiff_t>(integrated.size());
    const auto& resting = broadPhase.RestingBodies();
    if (!std::isfinite(dt)) {
        integrated.insert(integrated.end(), resting.begin(), resting.end());
    } else {
        for (const std::uint32_t index : resting) {
            if (std::binary_search(touched.begin(), touched.end(), index)) {
                integrated.push_back(index);
            }
        }
    }
    // Both parts are in list order already.
    std::inplace_merge(integrated.begin(), integrated.begin() + moved, integrated.end());
    return integrated;
}

// Exactly what the pair loop over the whole list does, pair for pair: the
// first body's active flag is read once, when the loop would reach it, the
// second's for every pair, so a player taken out earlier in the step is
// skipped as a second body but not as a first. Pairs the broad phase leaves
// out would neither report nor change anything.
void PhysicsManager::Detect() {
    const auto& pairs = broadPhase.Pairs();
    touched.clear();
    std::size_t currentFirst = bodies.size();
    bool firstActive = false;
    for (const BroadPhase::Pair& pair : pairs) {
        if (pair.first != currentFirst) {
            currentFirst = pair.first;
            firstActive = bodies[pair.first]->owner->active;
        }
        if (firstActive && bodies[pair.second]->owner->active) {
            const std::size_t contacts = collisions.size();
            DetectPair(bodies[pair.first], bodies[pair.second]);
            if (collisions.size() != contacts) {
                touched.push_back(pair.first);
                touched.push_back(pair.second);
            }
        }
    }
    std::sort(touched.begin(), touched.end());
}

void PhysicsManager::DetectPair(const std::shared_ptr<RigidBodyComponent>& a,
                                const std::shared_ptr<RigidBodyComponent>& b) {
    const PairKind test = ChoosePairKind(a->owner->tags, b->owner->tags);
    if (test == PairKind::None || (a->mass == 0.f && b->mass == 0.f)) {
        return;
    }
    for (const auto& colliderA : a->colliders) {
        for (const auto& colliderB : b->colliders) {
            if (test == PairKind::PlayerAndBullet) {
                const Circle* circleA = colliderA->AsCircle();
                const Circle* circleB = colliderB->AsCircle();
                if (circleA && circleB && TestCircleCircle(*circleA, *circleB).hit &&
                    !EitherDisabled(*colliderA, *colliderB)) {
                    a->OnCollision(b);
                }
                continue;
            }
            const bool playerFirst = test == PairKind::PlayerThenBlocker;
            const Circle* circle = playerFirst ? colliderA->AsCircle() : colliderB->AsCircle();
            const sf::FloatRect* box = playerFirst ? colliderB->AsBox() : colliderA->AsBox();
            if (!circle || !box) {
                continue;
            }
            const ShapeHit hit = TestCircleBox(*circle, *box);
            if (hit.hit && !EitherDisabled(*colliderA, *colliderB)) {
                const sf::Vector2f normal = playerFirst ? hit.normal : -hit.normal;
                collisions.push_back(std::make_shared<CollisionData>(CollisionData{a, b, hit.penetration, normal}));
                a->OnCollision(b);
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
    blockerBoxesGathered = false;
    activeAtStart = nullptr;
    staticBoxes = nullptr;
    for (const auto& body : bodies) {
        IntegrateBody(*body, dt);
    }
}

void PhysicsManager::IntegrateListed(float dt, const std::vector<std::uint32_t>& listed) {
    blockerBoxesGathered = false;
    activeAtStart = &broadPhase;
    // Each body's owner and colliders lie elsewhere in memory: they are asked
    // for a few bodies ahead, while the bodies before them are integrated.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i + 2 * kLookAhead < listed.size()) {
            __builtin_prefetch(bodies[listed[i + 2 * kLookAhead]].get());
        }
        if (i + kLookAhead < listed.size()) {
            const std::uint32_t ahead = listed[i + kLookAhead];
            __builtin_prefetch(bodies[ahead]->owner.get());
            __builtin_prefetch(broadPhase.OnlyCollider(ahead));
        }
        IntegrateBody(*bodies[listed[i]], dt, broadPhase.OnlyCollider(listed[i]));
    }
}

float PhysicsManager::DampingFor(float dt) {
    if (dampingStep <= 0.f) {
        return kDamping;
    }
    // Asked once a body; the step's length rarely changes.
    if (dt != dampedStepLength || dampingStep != dampedOver) {
        dampedStepLength = dt;
        dampedOver = dampingStep;
        stepDamping = std::pow(kDamping, dt / dampingStep);
    }
    return stepDamping;
}

// Moved as IntegrateBody moves a bullet, without asking whether it is in play
// (its owner's switches are heard) or a player. Each bullet's body, owner and
// circle lie apart in memory: they are asked for a few bullets ahead.
void PhysicsManager::IntegrateBullets(float dt) {
    const AwakeBullets& bullets = broadPhase.Bullets();
    const std::size_t count = bullets.Size();
    for (std::size_t n = 0; n < count; ++n) {
        // The body first; its forces, which it points to, once it is there.
        if (n + 2 * kLookAhead < count) {
            const auto* body = reinterpret_cast<const char*>(bullets.Body(n + 2 * kLookAhead));
            __builtin_prefetch(body, 1);
            __builtin_prefetch(body + kCacheLine, 1);
            __builtin_prefetch(body + 2 * kCacheLine);
        }
        if (n + kLookAhead < count) {
            const std::size_t ahead = n + kLookAhead;
            __builtin_prefetch(bullets.Body(ahead)->forces.data());
            __builtin_prefetch(bullets.Owner(ahead), 1);
            __builtin_prefetch(&bullets.CircleOf(ahead), 1);
        }
        if (!bullets.InPlay(n)) {
            continue;
        }
        RigidBodyComponent& body = *bullets.Body(n);
        const sf::Vector2f displacement = Accelerate(body, dt);
        if (displacement != sf::Vector2f()) {
            bullets.Owner(n)->move(displacement);
            bullets.Collider(n)->CircleCollisionComponent::Move(displacement);
        }
    }
}

void PhysicsManager::IntegrateBody(RigidBodyComponent& body, float dt, CollisionComponent* only) {
    if (!body.owner->active) {
        return;
    }
    sf::Vector2f displacement = Accelerate(body, dt);
    // A body at rest, such as every blocker, is not moved at all.
    if (displacement == sf::Vector2f()) {
        return;
    }
    if (body.owner->tags & ObjectTag::Player) {
        displacement = ConfinePlayer(body, displacement);
    }
    if (only) {
        body.owner->move(displacement);
        only->Move(displacement);
    } else {
        Displace(body, displacement);
    }
}

sf::Vector2f PhysicsManager::Accelerate(RigidBodyComponent& body, float dt) {
    sf::Vector2f sum;
    for (const sf::Vector2f& force : body.forces) {
        sum += force;
    }
    for (const sf::Vector2f& force : body.pendingForces) {
        sum += force;
    }
    body.pendingForces.clear();
    body.acceleration = sum * body.inverseMass;
    body.velocity += body.acceleration * dt;
    body.velocity *= DampingFor(dt);
    body.velocity = {SettleAtRest(body.velocity.x), SettleAtRest(body.velocity.y)};
    return body.velocity * dt;
}

// Cuts a player's move short where one of its circles would leave the play
// area or carry its centre into a blocker. A move that does neither is left
// exactly as it is.
sf::Vector2f PhysicsManager::ConfinePlayer(RigidBodyComponent& player, sf::Vector2f displacement) {
    for (const auto& collider : player.colliders) {
        const Circle* circle = collider->AsCircle();
        if (!circle) {
            continue;
        }
        const float reach = std::fabs(circle->radius);
        const sf::Vector2f centre = circle->position + sf::Vector2f(circle->radius, circle->radius);
        StopAtEdges(centre.x, reach, kPlayArea.x - reach, displacement.x, player.velocity.x);
        StopAtEdges(centre.y, reach, kPlayArea.y - reach, displacement.y, player.velocity.y);
        if (!collider->disabled) {
            displacement = StopBeforeBlockers(centre, displacement);
        }
    }
    return displacement;
}

void PhysicsManager::GatherBlockerBoxes() {
    blockerBoxes.clear();
    staticBoxes = activeAtStart ? activeAtStart->LeftOut() : nullptr;
    if (activeAtStart && (activeAtStart->ListsHoldEveryActiveBody() || staticBoxes)) {
        for (const auto* listed : {&activeAtStart->MovingBodies(), &activeAtStart->RestingBodies()}) {
            for (const std::uint32_t index : *listed) {
                GatherBlockerBox(*bodies[index]);
            }
        }
    } else {
        for (const auto& body : bodies) {
            GatherBlockerBox(*body);
        }
    }
    blockerBoxesGathered = true;
}

// The order the boxes are gathered in does not matter: the first one entered
// along a move is the one that counts.
void PhysicsManager::GatherBlockerBox(const RigidBodyComponent& body) {
    if (!body.owner->active || !(body.owner->tags & ObjectTag::Blocker)) {
        return;
    }
    for (const auto& collider : body.colliders) {
        const sf::FloatRect* box = collider->AsBox();
        if (box && !collider->disabled) {
            const float right = box->left + box->width;
            const float bottom = box->top + box->height;
            blockerBoxes.push_back({std::min(box->left, right), std::min(box->top, bottom), std::max(box->left, right),
                                    std::max(box->top, bottom)});
        }
    }
}

// The move of a circle's centre, cut where it would first enter a blocker's
// box. A centre already inside a box may leave it freely.
sf::Vector2f PhysicsManager::StopBeforeBlockers(sf::Vector2f centre, sf::Vector2f displacement) {
    if (!blockerBoxesGathered) {
        GatherBlockerBoxes();
    }
    const sf::Vector2f end = centre + displacement;
    const float reachLeft = std::min(centre.x, end.x);
    const float reachRight = std::max(centre.x, end.x);
    const float reachTop = std::min(centre.y, end.y);
    const float reachBottom = std::max(centre.y, end.y);
    float firstEntry = kNever;
    const auto enterBox = [&](const Box& box) {
        if (box.left > reachRight || box.right < reachLeft || box.top > reachBottom || box.bottom < reachTop) {
            return;
        }
        float enter = -kNever;
        float leave = kNever;
        if (SlabCrossing(centre.x, displacement.x, box.left, box.right, enter, leave) &&
            SlabCrossing(centre.y, displacement.y, box.top, box.bottom, enter, leave) && enter >= 0.f &&
            enter <= 1.f) {
            firstEntry = std::min(firstEntry, enter);
        }
    };
    for (const Box& box : blockerBoxes) {
        enterBox(box);
    }
    // The blockers at rest the lists left out, those near the path only; a
    // box met twice changes nothing.
    if (staticBoxes) {
        staticBoxes->ForEachNear({reachLeft, reachTop, reachRight, reachBottom},
                                 [&](const StaticBlockers::Blocker& blocker) {
                                     if (!blocker.owner->active) {
                                         return;
                                     }
                                     for (std::uint32_t at = 0; at < blocker.boxCount; ++at) {
                                         enterBox(staticBoxes->Box(blocker.firstBox + at));
                                     }
                                 });
    }
    if (firstEntry == kNever) {
        return displacement;
    }
    const float length = std::sqrt(Dot(displacement, displacement));
    return displacement * std::max(0.f, firstEntry - kStopShort / length);
}
