/*
 * Runs the physics step on flat arrays copied from the manager's active bodies, so that its
 * outcome can be compared bit for bit with the manager's. The constructor sorts bodies into
 * players, bullets and blockers; Step then detects contacts, resolves them and integrates,
 * changing only the copies. Detect fills the contact list that Resolve consumes, and blockers
 * shifted by Resolve are the ones the players' sweep tests against. Difference finally compares
 * the copies with live bodies through the indices kept in `listed`.
 */
#include "FlatReferenceStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/PlayArea.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsManager.h"
#include "physics/RigidBodyComponent.h"
#include "physics/ShapeOverlap.h"

namespace {

// The pass's own constants: the step only matches it bit for bit with these.
const float kDamping = 0.95f;
const float kRestSpeed = 1e-6f;
const float kPenetrationSlop = 0.01f;
const float kCorrectionShare = 0.2f;
const float kStopShort = 1.f;
const float kNever = std::numeric_limits<float>::infinity();

inline float SettleAtRest(float speed) {
    return std::fabs(speed) < kRestSpeed ? 0.f : speed;
}

using Lanes = float __attribute__((vector_size(16)));
using Mask = int __attribute__((vector_size(16)));
const std::size_t kLanes = 4;

// Copying with memcpy accepts any address, where reading through a Lanes pointer would need
// 16-byte alignment. Four floats must be readable there.
Lanes Load(const float* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

void Store(float* to, Lanes lanes) {
    std::memcpy(to, &lanes, sizeof lanes);
}

// SettleAtRest lane by lane: the same zero, the same speeds kept.
Lanes SettleLanes(Lanes speed) {
    // Two strict comparisons stand in for fabs. A NaN fails both and is kept, just as in
    // SettleAtRest.
    const Mask resting = (speed < kRestSpeed) & (speed > -kRestSpeed);
    return resting ? Lanes{} : speed;
}

// Stricter than ==: 0 and -0 count as different, and a NaN equals another with the same bits.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Cuts a move short at the limit and zeroes the speed. From centre 1890 with a high limit of 1900,
// a move of 20 becomes 10. A centre already past the limit gets a move of 0 and is not pulled
// back, and moves inward are left alone.
void StopAtEdges(float centre, float low, float high, float& move, float& speed) {
    if (move > 0.f && centre + move > high) {
        move = std::max(0.f, high - centre);
        speed = 0.f;
    } else if (move < 0.f && centre + move < low) {
        move = std::min(0.f, low - centre);
        speed = 0.f;
    }
}

// Narrows [enter, leave], the fractions of the move spent between low and high on one axis. Start
// 0, move 10, low 5 and high 20 give 0.5 to 2. Without movement on the axis there is nothing to
// divide by: the start is inside for the whole move or never.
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

sf::Vector2f ForceOn(const RigidBodyComponent& body) {
    sf::Vector2f sum;
    for (const sf::Vector2f& force : body.forces) {
        sum += force;
    }
    return sum;
}

}  // namespace

void FlatReferenceStep::Circles::Add(const RigidBodyComponent& body, const Circle& circle, std::size_t index) {
    x.push_back(circle.position.x);
    y.push_back(circle.position.y);
    radius.push_back(circle.radius);
    vx.push_back(body.velocity.x);
    vy.push_back(body.velocity.y);
    const sf::Vector2f force = ForceOn(body);
    forceX.push_back(force.x);
    forceY.push_back(force.y);
    inverseMass.push_back(body.inverseMass);
    bounciness.push_back(body.bounciness);
    inPlay.push_back(1);
    // Position in the manager's body list, by which Difference finds the live body again.
    listed.push_back(index);
}

FlatReferenceStep::FlatReferenceStep(const PhysicsManager& physics) : physics(physics) {
    for (std::size_t i = 0; i < physics.bodies.size(); ++i) {
        const RigidBodyComponent& body = *physics.bodies[i];
        if (!body.owner->active || body.colliders.empty()) {
            continue;
        }
        const CollisionComponent& collider = *body.colliders.front();
        const int tags = body.owner->tags;
        // Only the first collider counts. A body joins the first group whose tag and shape both
        // match, and is left out if none does.
        if (tags & ObjectTag::Blocker && collider.AsBox()) {
            blockers.push_back(*collider.AsBox());
            blockerInverseMass.push_back(body.inverseMass);
        } else if (tags & ObjectTag::Player && collider.AsCircle()) {
            players.Add(body, *collider.AsCircle(), i);
        } else if (tags & ObjectTag::Bullet && collider.AsCircle()) {
            bullets.Add(body, *collider.AsCircle(), i);
        }
    }
}

void FlatReferenceStep::Step(float dt) {
    Detect();
    Resolve();
    // Scales the damping to the step's length: with a dampingStep of 1/60, a dt of 1/30 gives 0.95
    // squared, 0.9025. With a dampingStep of zero or less, each step damps by 0.95 whatever its
    // length.
    const float damping = physics.dampingStep <= 0.f ? kDamping : std::pow(kDamping, dt / physics.dampingStep);
    IntegratePlayers(dt, damping);
    IntegrateBullets(dt, damping);
}

// Only players meet anything: a bullet takes a player out, a blocker pushes it
// back. The circle test is the pass's, written out for four players at once,
// one lane each, so that each bullet takes one vector test and no branch.
void FlatReferenceStep::Detect() {
    contacts.clear();
    Lanes centreX{};
    Lanes centreY{};
    Lanes radiusSquared{};
    // A lane without a player in play never hits.
    Lanes open{};
    for (std::size_t p = 0; p < players.Size() && p < kLanes; ++p) {
        const float r = players.radius[p];
        centreX[p] = players.x[p] + r;
        centreY[p] = players.y[p] + r;
        radiusSquared[p] = r * r;
        open[p] = players.inPlay[p] ? 1.f : 0.f;
    }
    Mask hits{};
    const float* x = bullets.x.data();
    const float* y = bullets.y.data();
    const float* radius = bullets.radius.data();
    for (std::size_t b = 0; b < bullets.Size(); ++b) {
        const float r = radius[b];
        const Lanes dx = (x[b] + r) - centreX;
        const Lanes dy = (y[b] + r) - centreY;
        // The hits gather over all bullets, so a lane once set stays set.
        hits |= radiusSquared + r * r > dx * dx + dy * dy;
    }
    for (std::size_t p = 0; p < players.Size() && p < kLanes; ++p) {
        // An unused lane sits at the origin with radius 0, where a bullet can still set its hit,
        // so `open` has to be checked too. A player taken out here gets no blocker contacts in
        // this step; the bullet stays in play.
        if (open[p] != 0.f && hits[p] != 0) {
            players.inPlay[p] = 0;
        }
        if (!players.inPlay[p]) {
            continue;
        }
        const Circle player{{players.x[p], players.y[p]}, players.radius[p]};
        for (std::size_t k = 0; k < blockers.size(); ++k) {
            const ShapeHit touch = TestCircleBox(player, blockers[k]);
            if (touch.hit) {
                // Contacts are listed by player, then blocker. Resolve works through them one
                // after another, each seeing the speeds the last one left, so another order could
                // change the resulting bits.
                contacts.push_back({p, k, touch.penetration, touch.normal});
            }
        }
    }
}

void FlatReferenceStep::Resolve() {
    for (const Contact& contact : contacts) {
        const std::size_t p = contact.player;
        const sf::Vector2f n = contact.normal;
        const float separatingSpeed = players.vx[p] * n.x + players.vy[p] * n.y;
        // The normal points from the blocker towards the player, so a positive speed means they
        // are already parting. Such a contact gets neither impulse nor position correction.
        if (separatingSpeed > 0.f) {
            continue;
        }
        const float a = players.inverseMass[p];
        const float b = blockerInverseMass[contact.blocker];
        // With inverse masses 1 and 0, bounciness 0.5 and an approach at -10, the impulse is 15
        // and the player leaves at 5.
        const float impulse = -(1.f + players.bounciness[p]) * separatingSpeed / (a + b);
        players.vx[p] += a * impulse * n.x;
        players.vy[p] += a * impulse * n.y;
        // Each step removes only a fifth of the overlap beyond the slop: with inverse masses 1 and
        // 0, a penetration of 1.01 moves the player 0.2 pixels. The depth is the one Detect
        // measured, even if an earlier contact has moved the player since.
        const float correction = std::max(contact.penetration - kPenetrationSlop, 0.f) / (a + b) * kCorrectionShare;
        players.x[p] += a * correction * n.x;
        players.y[p] += a * correction * n.y;
        sf::FloatRect& box = blockers[contact.blocker];
        box.left += -b * correction * n.x;
        box.top += -b * correction * n.y;
    }
}

// Four bullets at a time, one lane each; the last few one by one.
void FlatReferenceStep::IntegrateBullets(float dt, float damping) {
    const std::size_t count = bullets.Size();
    float* x = bullets.x.data();
    float* y = bullets.y.data();
    float* vx = bullets.vx.data();
    float* vy = bullets.vy.data();
    const float* forceX = bullets.forceX.data();
    const float* forceY = bullets.forceY.data();
    const float* inverseMass = bullets.inverseMass.data();
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        // Speed is updated first and the new speed moves the bullet. The operations keep the same
        // order as in the loop for the remainder, since regrouping floats could change the
        // rounding. With 10 bullets, this loop takes 0 to 7 and the next one 8 and 9.
        const Lanes sx = SettleLanes((Load(vx + i) + Load(forceX + i) * Load(inverseMass + i) * dt) * damping);
        const Lanes sy = SettleLanes((Load(vy + i) + Load(forceY + i) * Load(inverseMass + i) * dt) * damping);
        Store(vx + i, sx);
        Store(vy + i, sy);
        Store(x + i, Load(x + i) + sx * dt);
        Store(y + i, Load(y + i) + sy * dt);
    }
    for (; i < count; ++i) {
        const float sx = SettleAtRest((vx[i] + forceX[i] * inverseMass[i] * dt) * damping);
        const float sy = SettleAtRest((vy[i] + forceY[i] * inverseMass[i] * dt) * damping);
        vx[i] = sx;
        vy[i] = sy;
        x[i] += sx * dt;
        y[i] += sy * dt;
    }
}

void FlatReferenceStep::IntegratePlayers(float dt, float damping) {
    for (std::size_t i = 0; i < players.Size(); ++i) {
        // A player out of play keeps its last position and speed, which Difference still compares.
        if (!players.inPlay[i]) {
            continue;
        }
        float vx = SettleAtRest((players.vx[i] + players.forceX[i] * players.inverseMass[i] * dt) * damping);
        float vy = SettleAtRest((players.vy[i] + players.forceY[i] * players.inverseMass[i] * dt) * damping);
        sf::Vector2f move(vx * dt, vy * dt);
        const float r = players.radius[i];
        const float reach = std::fabs(r);
        const sf::Vector2f centre(players.x[i] + r, players.y[i] + r);
        StopAtEdges(centre.x, reach, kPlayArea.x - reach, move.x, vx);
        StopAtEdges(centre.y, reach, kPlayArea.y - reach, move.y, vy);
        // Takes the move already cut at the edges. Only the move is shortened here, not the speed.
        // The sweep follows the centre alone, so the circle may end up overlapping a blocker,
        // which the next Detect turns into a contact.
        move = StopBeforeBlockers(centre, move);
        players.vx[i] = vx;
        players.vy[i] = vy;
        players.x[i] += move.x;
        players.y[i] += move.y;
    }
}

sf::Vector2f FlatReferenceStep::StopBeforeBlockers(sf::Vector2f centre, sf::Vector2f displacement) const {
    if (displacement == sf::Vector2f()) {
        return displacement;
    }
    float firstEntry = kNever;
    for (const sf::FloatRect& box : blockers) {
        // Both axes narrow this same pair, so it starts unbounded. An entry below 0 means the box
        // lies behind or the centre is already inside, so a player can still move out of it; above
        // 1 it lies beyond this move.
        float enter = -kNever;
        float leave = kNever;
        const float right = box.left + box.width;
        const float bottom = box.top + box.height;
        // Taking min and max keeps the slab in order for rectangles of negative width or height.
        if (SlabCrossing(centre.x, displacement.x, std::min(box.left, right), std::max(box.left, right), enter,
                         leave) &&
            SlabCrossing(centre.y, displacement.y, std::min(box.top, bottom), std::max(box.top, bottom), enter,
                         leave) &&
            enter >= 0.f && enter <= 1.f) {
            firstEntry = std::min(firstEntry, enter);
        }
    }
    if (firstEntry == kNever) {
        return displacement;
    }
    const float length = std::sqrt(displacement.x * displacement.x + displacement.y * displacement.y);
    // Stops one pixel short along the path: a move of length 10 that enters at 0.5 is scaled by
    // 0.5 - 0.1 = 0.4. The clamp at 0 prevents a step backwards when the box is nearer than that
    // pixel.
    return displacement * std::max(0.f, firstEntry - kStopShort / length);
}

std::string FlatReferenceStep::Difference(const PhysicsManager& physics) const {
    for (const Circles* circles : {&players, &bullets}) {
        for (std::size_t i = 0; i < circles->Size(); ++i) {
            // The manager must still list the same bodies in the order it had at construction.
            // Players are checked before bullets, so the body reported need not have the lowest
            // index; blockers are not compared.
            const RigidBodyComponent& body = *physics.bodies[circles->listed[i]];
            const Circle& circle = *body.colliders.front()->AsCircle();
            if (body.owner->active != (circles->inPlay[i] != 0) || !SameBits(circle.position.x, circles->x[i]) ||
                !SameBits(circle.position.y, circles->y[i]) || !SameBits(body.velocity.x, circles->vx[i]) ||
                !SameBits(body.velocity.y, circles->vy[i])) {
                return "body " + std::to_string(circles->listed[i]);
            }
        }
    }
    return "";
}
