#include "physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <typeinfo>
#include <unordered_set>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/Circle.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PairKind.h"
#include "physics/RigidBodyComponent.h"

namespace {

const int kKindTags[] = {ObjectTag::Player, ObjectTag::Bullet, ObjectTag::Blocker};
// Bounds are widened so that rounding in the shape tests can never find a hit
// outside them: a pixel, and a little more far from the origin.
const float kMargin = 1.f;
const float kRelativeMargin = 1e-5f;
const float kInfinity = std::numeric_limits<float>::infinity();
const std::size_t kLookAhead = 12;
const std::uint8_t kBulletKind = 1u << 1;

std::uint8_t KindOf(int tags) {
    std::uint8_t kind = 0;
    for (int bit = 0; bit < 3; ++bit) {
        kind |= (tags & kKindTags[bit]) ? static_cast<std::uint8_t>(1u << bit) : 0u;
    }
    return kind;
}

int TagsOf(int kind) {
    int tags = 0;
    for (int bit = 0; bit < 3; ++bit) {
        tags |= (kind & (1 << bit)) ? kKindTags[bit] : 0;
    }
    return tags;
}

void Widen(float& low, float& high) {
    // A NaN bound may still meet something in the shape tests: cover everything.
    if (!(low <= high)) {
        low = -kInfinity;
        high = kInfinity;
        return;
    }
    low -= kMargin + std::fabs(low) * kRelativeMargin;
    high += kMargin + std::fabs(high) * kRelativeMargin;
}

struct Bounds {
    float left = kInfinity;
    float top = kInfinity;
    float right = -kInfinity;
    float bottom = -kInfinity;

    void Add(float x0, float y0, float x1, float y1) {
        Widen(x0, x1);
        Widen(y0, y1);
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    bool Empty() const { return !(left <= right); }
};

void AddCircle(Bounds& bounds, const Circle& circle) {
    // The shape tests take the centre at position + (radius, radius).
    const float cx = circle.position.x + circle.radius;
    const float cy = circle.position.y + circle.radius;
    const float reach = std::fabs(circle.radius);
    bounds.Add(cx - reach, cy - reach, cx + reach, cy + reach);
}

void AddBox(Bounds& bounds, const sf::FloatRect& box) {
    const float x1 = box.left + box.width;
    const float y1 = box.top + box.height;
    bounds.Add(std::min(box.left, x1), std::min(box.top, y1), std::max(box.left, x1), std::max(box.top, y1));
}

Bounds BoundsOf(const RigidBodyComponent& body) {
    Bounds bounds;
    for (const auto& collider : body.colliders) {
        if (const Circle* circle = collider->AsCircle()) {
            AddCircle(bounds, *circle);
        } else if (const sf::FloatRect* box = collider->AsBox()) {
            AddBox(bounds, *box);
        }
    }
    return bounds;
}

bool SameBits(float a, float b) {
    std::uint32_t x;
    std::uint32_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Integrating such a body leaves every bit of it as it is (its speed is +0,
// and its acceleration already what no force gives).
bool AtRest(const RigidBodyComponent& body) {
    const float still = 0.f * body.inverseMass;
    return body.forces.empty() && body.pendingForces.empty() && std::isfinite(body.inverseMass) &&
           SameBits(body.velocity.x, 0.f) && SameBits(body.velocity.y, 0.f) && SameBits(body.acceleration.x, still) &&
           SameBits(body.acceleration.y, still);
}

bool Overlap(float left, float top, float right, float bottom, float otherLeft, float otherTop, float otherRight,
             float otherBottom) {
    return (left <= otherRight) & (otherLeft <= right) & (top <= otherBottom) & (otherTop <= bottom);
}

}  // namespace

BroadPhase::BroadPhase() {
    for (int a = 0; a < kKinds; ++a) {
        for (int b = 0; b < kKinds; ++b) {
            tested[a][b] = ChoosePairKind(TagsOf(a), TagsOf(b)) != PairKind::None;
        }
    }
}

void BroadPhase::Find(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies, bool indexed) {
    if (known.size() != bodies.size()) {
        known.resize(bodies.size());
        indexValid = false;
    }
    if (!indexed) {
        indexValid = false;
        indexUsed = false;
        looked.resize(bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            looked[i] = static_cast<std::uint32_t>(i);
        }
    } else if (!IndexHolds(bodies)) {
        Index(bodies);
    }
    if (!bullets.DropSwitchedOff(bodies)) {
        awakeHolds = false;
    }
    const bool walkAwake = indexed && awakeHolds;
    // A walk of every body finds every bullet in play again.
    if (!walkAwake) {
        bullets.Clear();
    }
    keepingBullets = indexed && everyOwnerNamed;
    const std::vector<std::uint32_t>& walked = walkAwake ? Awake() : looked;
    entries.clear();
    players.clear();
    moving.clear();
    resting.clear();
    pairs.clear();
    nextAwake.clear();
    for (std::size_t n = 0; n < walked.size(); ++n) {
        // The owners lie all over memory: asking for them early turns a wait
        // per body into one stream of reads.
        if (n + kLookAhead < walked.size()) {
            const Known& ahead = known[walked[n + kLookAhead]];
            __builtin_prefetch(ahead.owner);
            __builtin_prefetch(ahead.circle ? static_cast<const void*>(ahead.circle) : ahead.box);
        }
        const std::uint32_t i = walked[n];
        Known& body = known[i];
        if (body.body != bodies[i].get()) {
            body = Known{bodies[i].get(), bodies[i]->owner.get()};
        }
        // An idle body costs this one read of its owner, and only in the step
        // after it was last switched on or found active.
        if (body.owner->active) {
            Remember(body);
            if (KeptApart(body)) {
                if (!bullets.Holds(i)) {
                    bullets.Add(i, bodies[i].get(), bodies[i]->owner.get(), body.plainCircle);
                }
                continue;
            }
            nextAwake.push_back(i);
            (AtRest(*body.body) ? resting : moving).push_back(i);
            Gather(body, i);
        }
    }
    awake.swap(nextAwake);
    switchedOn.clear();
    awakeHolds = indexed && everyOwnerNamed;
    PairWithPlayers();
    PairBulletsWithPlayers();
    if (indexUsed) {
        PairWithStaticBlockers();
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
}

void BroadPhase::SwitchedOn(int index) {
    bullets.SwitchedOn(index);
    // Past the list's length, every body is looked at anyway.
    if (switchedOn.size() <= known.size()) {
        switchedOn.push_back(static_cast<std::uint32_t>(index));
    } else {
        awakeHolds = false;
    }
}

// The bodies found active last time, and those switched on since, in list
// order; a place from another list, or an indexed blocker's, is left out.
const std::vector<std::uint32_t>& BroadPhase::Awake() {
    std::sort(switchedOn.begin(), switchedOn.end());
    switchedOn.erase(std::unique(switchedOn.begin(), switchedOn.end()), switchedOn.end());
    switchedOn.erase(std::remove_if(switchedOn.begin(), switchedOn.end(),
                                    [&](std::uint32_t index) { return index >= known.size() || indexedBody[index]; }),
                     switchedOn.end());
    walk.clear();
    std::set_union(awake.begin(), awake.end(), switchedOn.begin(), switchedOn.end(), std::back_inserter(walk));
    return walk;
}

// Each owner is told its body's place, so that switching it on is heard; an
// owner with two bodies in the list could name only one, and then every
// body is looked at every step.
void BroadPhase::NameOwners(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies) {
    std::unordered_set<const GameObject*> owners;
    everyOwnerNamed = true;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        GameObject& owner = *bodies[i]->owner;
        owner.active.bodyAt = static_cast<int>(i);
        everyOwnerNamed = owners.insert(&owner).second && everyOwnerNamed;
    }
    // Nothing is heard of the bodies switched on before now: all are looked at once.
    awakeHolds = false;
}

bool BroadPhase::IndexHolds(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies) const {
    return indexValid && bodies.data() == indexedList && bodies.size() == indexedCount &&
           BoxCollisionComponent::Moves() == boxMovesSeen && RigidBodyComponent::BlockerChanges() == blockerChangesSeen;
}

// Every body is looked at once: the blockers at rest go into the index, the
// others into the list every step looks at.
void BroadPhase::Index(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies) {
    statics.Clear();
    looked.clear();
    indexedBody.assign(bodies.size(), false);
    NameOwners(bodies);
    std::vector<StaticBlockers::Rect> boxes;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Known& body = known[i];
        if (body.body != bodies[i].get()) {
            body = Known{bodies[i].get(), bodies[i]->owner.get()};
        }
        const auto index = static_cast<std::uint32_t>(i);
        if (!Indexable(Remember(body))) {
            looked.push_back(index);
            continue;
        }
        const Bounds bounds = body.box ? [&] {
            Bounds one;
            AddBox(one, *body.box);
            return one;
        }()
                                       : BoundsOf(*body.body);
        boxes.clear();
        for (const auto& collider : body.body->colliders) {
            if (!collider->disabled) {
                const sf::FloatRect& box = *collider->AsBox();
                const float right = box.left + box.width;
                const float bottom = box.top + box.height;
                boxes.push_back({std::min(box.left, right), std::min(box.top, bottom), std::max(box.left, right),
                                 std::max(box.top, bottom)});
            }
        }
        statics.Add({bounds.left, bounds.top, bounds.right, bounds.bottom}, index, KindOf(body.owner->tags),
                    body.owner, boxes);
        indexedBody[i] = true;
    }
    statics.Build();
    indexValid = true;
    indexUsed = true;
    indexedList = bodies.data();
    indexedCount = bodies.size();
    boxMovesSeen = BoxCollisionComponent::Moves();
    blockerChangesSeen = RigidBodyComponent::BlockerChanges();
}

// A blocker at rest made of boxes with plain, finite bounds: nothing but a
// box's move or its own forces can change what a step does with it.
bool BroadPhase::Indexable(const Known& body) const {
    const int tags = body.owner->tags;
    if (!(tags & ObjectTag::Blocker) || (tags & ObjectTag::Player) || body.body->colliders.empty() ||
        !AtRest(*body.body)) {
        return false;
    }
    for (const auto& collider : body.body->colliders) {
        const sf::FloatRect* box = collider->AsBox();
        if (!box || !std::isfinite(box->left) || !std::isfinite(box->top) || !std::isfinite(box->width) ||
            !std::isfinite(box->height)) {
            return false;
        }
    }
    const Bounds bounds = BoundsOf(*body.body);
    return std::isfinite(bounds.left) && std::isfinite(bounds.top) && std::isfinite(bounds.right) &&
           std::isfinite(bounds.bottom);
}

// The indexed blockers near each player, paired as PairWithPlayers pairs the
// others; those met are listed as resting, as a look at them would have.
void BroadPhase::PairWithStaticBlockers() {
    staticTouched.clear();
    for (const Entry& player : players) {
        statics.ForEachNear({player.left, player.top, player.right, player.bottom},
                            [&](const StaticBlockers::Blocker& other) {
                                const StaticBlockers::Rect& b = other.bounds;
                                if (!other.owner->active || !tested[player.kind][other.kind] ||
                                    !Overlap(player.left, player.top, player.right, player.bottom, b.left, b.top,
                                             b.right, b.bottom)) {
                                    return;
                                }
                                pairs.push_back(
                                    {std::min(player.index, other.index), std::max(player.index, other.index)});
                                staticTouched.push_back(other.index);
                            });
    }
    if (staticTouched.empty()) {
        return;
    }
    std::sort(staticTouched.begin(), staticTouched.end());
    staticTouched.erase(std::unique(staticTouched.begin(), staticTouched.end()), staticTouched.end());
    const auto before = static_cast<std::ptrdiff_t>(resting.size());
    resting.insert(resting.end(), staticTouched.begin(), staticTouched.end());
    std::inplace_merge(resting.begin(), resting.begin() + before, resting.end());
}

void BroadPhase::CheckStillAtRest(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies,
                                  const std::vector<std::uint32_t>& integrated) {
    if (!indexUsed) {
        return;
    }
    for (const std::uint32_t index : integrated) {
        if (indexedBody[index] && !AtRest(*bodies[index])) {
            indexValid = false;
            return;
        }
    }
}

const StaticBlockers* BroadPhase::LeftOut() const {
    return indexUsed && !statics.Empty() && BoxCollisionComponent::Moves() == boxMovesSeen ? &statics : nullptr;
}

bool BroadPhase::ListsHoldEveryActiveBody() const {
    return !indexUsed || statics.Empty();
}

const BroadPhase::Known& BroadPhase::Remember(Known& known) {
    const auto& colliders = known.body->colliders;
    if (known.colliders != colliders.data() || known.colliderCount != colliders.size()) {
        known.colliders = colliders.data();
        known.colliderCount = colliders.size();
        const bool one = colliders.size() == 1;
        known.only = one ? colliders.front().get() : nullptr;
        known.circle = one ? colliders.front()->AsCircle() : nullptr;
        known.box = one ? colliders.front()->AsBox() : nullptr;
        // Of that type exactly, so that moving its circle is what its own Move does.
        known.plainCircle = one && typeid(*known.only) == typeid(CircleCollisionComponent)
                                ? static_cast<CircleCollisionComponent*>(known.only)
                                : nullptr;
    }
    return known;
}

bool BroadPhase::KeptApart(const Known& body) const {
    return keepingBullets && body.plainCircle && KindOf(body.owner->tags) == kBulletKind;
}

void BroadPhase::Gather(const Known& body, std::uint32_t index) {
    Bounds bounds;
    if (body.circle) {
        AddCircle(bounds, *body.circle);
    } else if (body.box) {
        AddBox(bounds, *body.box);
    } else {
        bounds = BoundsOf(*body.body);
    }
    if (bounds.Empty()) {
        return;
    }
    const int tags = body.owner->tags;
    const Entry entry{bounds.left, bounds.top, bounds.right, bounds.bottom, index, KindOf(tags),
                      (tags & ObjectTag::Player) != 0};
    entries.push_back(entry);
    if (entry.player) {
        players.push_back(entry);
    }
}

void BroadPhase::GroupPlayers() {
    const float none = std::numeric_limits<float>::quiet_NaN();
    playerGroups.assign((players.size() + kLanes - 1) / kLanes, PlayerGroup{{none, none, none, none},
                                                                            {none, none, none, none},
                                                                            {none, none, none, none},
                                                                            {none, none, none, none}});
    for (std::size_t i = 0; i < players.size(); ++i) {
        PlayerGroup& group = playerGroups[i / kLanes];
        const std::size_t lane = i % kLanes;
        group.left[lane] = players[i].left;
        group.top[lane] = players[i].top;
        group.right[lane] = players[i].right;
        group.bottom[lane] = players[i].bottom;
    }
}

bool BroadPhase::NearAPlayer(const Entry& entry) const {
    for (const PlayerGroup& group : playerGroups) {
        const auto near = (group.left <= entry.right) & (entry.left <= group.right) & (group.top <= entry.bottom) &
                          (entry.top <= group.bottom);
        // Any lane set: two words of the mask at once rather than lane by lane.
        std::uint64_t words[2];
        static_assert(sizeof words == sizeof near, "a mask of four lanes fills two words");
        std::memcpy(words, &near, sizeof words);
        if (words[0] | words[1]) {
            return true;
        }
    }
    return false;
}

void BroadPhase::PairWithPlayers() {
    GroupPlayers();
    for (const Entry& other : entries) {
        // Most bodies are far from every player: the bounds go first, for
        // all players at once.
        if (NearAPlayer(other)) {
            PairWithEachPlayer(other);
        }
    }
}

void BroadPhase::PairWithEachPlayer(const Entry& other) {
    for (const Entry& player : players) {
        // Two players are paired once, by the earlier one.
        if (other.index == player.index || (other.player && other.index < player.index) ||
            !tested[player.kind][other.kind] ||
            !Overlap(player.left, player.top, player.right, player.bottom, other.left, other.top, other.right,
                     other.bottom)) {
            continue;
        }
        pairs.push_back({std::min(player.index, other.index), std::max(player.index, other.index)});
    }
}

// The bullets kept apart, bounded as Gather bounds every other body.
void BroadPhase::PairBulletsWithPlayers() {
    if (players.empty()) {
        return;
    }
    const std::size_t count = bullets.Size();
    for (std::size_t n = 0; n < count; ++n) {
        if (n + kLookAhead < count) {
            __builtin_prefetch(&bullets.CircleOf(n + kLookAhead));
        }
        Bounds bounds;
        AddCircle(bounds, bullets.CircleOf(n));
        if (bounds.Empty()) {
            continue;
        }
        const Entry entry{bounds.left, bounds.top, bounds.right, bounds.bottom, bullets.Place(n), kBulletKind, false};
        if (NearAPlayer(entry)) {
            PairWithEachPlayer(entry);
        }
    }
}
