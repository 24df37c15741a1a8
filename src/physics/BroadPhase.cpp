#include "physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/Circle.h"
#include "physics/CollisionComponent.h"
#include "physics/PairTest.h"
#include "physics/RigidBodyComponent.h"

namespace {

const int kKindTags[] = {ObjectTag::Player, ObjectTag::Bullet, ObjectTag::Blocker};
// Bounds are widened so that rounding in the shape tests can never find a hit
// outside them: a pixel, and a little more far from the origin.
const float kMargin = 1.f;
const float kRelativeMargin = 1e-5f;
const float kInfinity = std::numeric_limits<float>::infinity();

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

Bounds BoundsOf(const RigidBodyComponent& body) {
    Bounds bounds;
    for (const auto& collider : body.colliders) {
        if (const Circle* circle = collider->AsCircle()) {
            // The shape tests take the centre at position + (radius, radius).
            const float cx = circle->position.x + circle->radius;
            const float cy = circle->position.y + circle->radius;
            const float reach = std::fabs(circle->radius);
            bounds.Add(cx - reach, cy - reach, cx + reach, cy + reach);
        } else if (const sf::FloatRect* box = collider->AsBox()) {
            const float x1 = box->left + box->width;
            const float y1 = box->top + box->height;
            bounds.Add(std::min(box->left, x1), std::min(box->top, y1), std::max(box->left, x1),
                       std::max(box->top, y1));
        }
    }
    return bounds;
}

bool Overlap(float left, float top, float right, float bottom, float otherLeft, float otherTop, float otherRight,
             float otherBottom) {
    return left <= otherRight && otherLeft <= right && top <= otherBottom && otherTop <= bottom;
}

}  // namespace

BroadPhase::BroadPhase() {
    for (int a = 0; a < kKinds; ++a) {
        for (int b = 0; b < kKinds; ++b) {
            tested[a][b] = ChoosePairTest(TagsOf(a), TagsOf(b)) != PairTest::None;
        }
    }
}

const std::vector<BroadPhase::Pair>& BroadPhase::FindPairs(
    const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies) {
    entries.clear();
    players.clear();
    pairs.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (Gather(*bodies[i], static_cast<std::uint32_t>(i)) && entries.back().player) {
            players.push_back(entries.size() - 1);
        }
    }
    for (const std::size_t player : players) {
        PairWithPlayer(entries[player]);
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return pairs;
}

bool BroadPhase::Gather(const RigidBodyComponent& body, std::uint32_t index) {
    if (!body.owner->active) {
        return false;
    }
    const Bounds bounds = BoundsOf(body);
    if (bounds.Empty()) {
        return false;
    }
    const int tags = body.owner->tags;
    entries.push_back({bounds.left, bounds.top, bounds.right, bounds.bottom, index, KindOf(tags),
                       (tags & ObjectTag::Player) != 0});
    return true;
}

void BroadPhase::PairWithPlayer(const Entry& player) {
    const auto& testedWithPlayer = tested[player.kind];
    for (const Entry& other : entries) {
        // Two players are paired once, by the earlier one.
        if (other.index == player.index || (other.player && other.index < player.index) ||
            !testedWithPlayer[other.kind]) {
            continue;
        }
        if (Overlap(player.left, player.top, player.right, player.bottom, other.left, other.top, other.right,
                    other.bottom)) {
            pairs.push_back({std::min(player.index, other.index), std::max(player.index, other.index)});
        }
    }
}
