#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/AwakeBullets.h"
#include "physics/Circle.h"
#include "physics/StaticBlockers.h"

class CircleCollisionComponent;
class CollisionComponent;
class GameObject;
class RigidBodyComponent;

// Finds the body pairs of one physics step that could touch: both owners
// active, a shape test chosen for their kinds, and their shapes' bounds
// overlapping. Every such pair holds a player, so only the players are paired
// with the other bodies; inactive bodies and pairs that are never tested cost
// next to nothing. Between steps it remembers where each listed body keeps
// its owner and shape (bodies keep both for life, and colliders are only
// ever added), never whether it is active or where it is, except for the
// blockers at rest: those are indexed by place once and looked at again only
// near a player, until a box moves, a blocker's forces or motion are set or
// the body list changes (see StaticBlockers). The bullets in flight are kept
// apart once found (see AwakeBullets) and looked at through their circles only.
class BroadPhase {
public:
    struct Pair {
        std::uint32_t first;
        std::uint32_t second;
    };

    BroadPhase();
    // Looks at the bodies as they are now. The results stay valid until the
    // next call. Without `indexed`, every body is looked at, the blockers at
    // rest too, and they are indexed afresh next time.
    void Find(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies, bool indexed = true);
    // The body list changed.
    void Forget() { indexValid = false; }
    // The owner of the body at this place in the list was switched on: it is
    // looked at next time. Between two calls of Find, only the bodies found
    // active by the first and those switched on since are looked at.
    void SwitchedOn(int index);
    // The owner of the body at this place in the list was switched off.
    void SwitchedOff(int index) { bullets.SwitchedOff(index); }
    // After the bodies of this step were integrated: an indexed blocker set
    // moving by a contact is no longer at rest.
    void CheckStillAtRest(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies,
                          const std::vector<std::uint32_t>& integrated);
    // The boxes of the indexed blockers this step left out of the lists below,
    // or null when none was left out or a box has moved since they were indexed.
    const StaticBlockers* LeftOut() const;
    // Whether the lists below hold every blocker active as the step began
    // (the bullets kept apart are never blockers).
    bool ListsHoldEveryActiveBody() const;
    // Indices into the body list, first < second, in the order the pair loop
    // over the list meets them.
    const std::vector<Pair>& Pairs() const { return pairs; }
    // The bodies that were active, in list order, split by whether they were
    // at rest: no force on them and no speed, so that integrating them would
    // change nothing. Nothing in a step makes a body active, so no other body
    // needs integrating after it, besides the bullets kept apart.
    const std::vector<std::uint32_t>& MovingBodies() const { return moving; }
    const std::vector<std::uint32_t>& RestingBodies() const { return resting; }
    // The one collider of a body this call found active, or null when it has
    // none or several: moving it needs no look at the body's collider list.
    CollisionComponent* OnlyCollider(std::uint32_t index) const { return known[index].only; }
    // The bullets in play kept apart from the lists above, in no set order:
    // each meets nothing but players, and moves whatever the others do.
    const AwakeBullets& Bullets() const { return bullets; }

private:
    // One active body with shapes: their bounds, a little widened, and its kind.
    struct Entry {
        float left;
        float top;
        float right;
        float bottom;
        std::uint32_t index;
        std::uint8_t kind;
        bool player;
    };
    // Where a body keeps its owner and, when it has one collider, its shape.
    struct Known {
        const RigidBodyComponent* body = nullptr;
        const GameObject* owner = nullptr;
        const void* colliders = nullptr;
        std::size_t colliderCount = 0;
        CollisionComponent* only = nullptr;
        const Circle* circle = nullptr;
        const sf::FloatRect* box = nullptr;
        // Its one collider when that is a plain circle.
        CircleCollisionComponent* plainCircle = nullptr;
    };
    static constexpr int kKinds = 8;
    // Four players' bounds side by side, one lane each (unused lanes NaN,
    // which overlaps nothing): one vector test tells whether a body is near
    // any of the four.
    using Lanes = float __attribute__((vector_size(16)));
    struct PlayerGroup {
        Lanes left;
        Lanes top;
        Lanes right;
        Lanes bottom;
    };
    static constexpr int kLanes = 4;

    const std::vector<std::uint32_t>& Awake();
    void NameOwners(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies);
    bool IndexHolds(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies) const;
    void Index(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies);
    bool Indexable(const Known& known) const;
    void PairWithStaticBlockers();
    // Brings what is remembered of a body's colliders up to date.
    static const Known& Remember(Known& known);
    void Gather(const Known& known, std::uint32_t index);
    void GroupPlayers();
    bool NearAPlayer(const Entry& entry) const;
    void PairWithPlayers();
    void PairWithEachPlayer(const Entry& other);
    void PairBulletsWithPlayers();
    // Whether an active body is a bullet to keep apart.
    bool KeptApart(const Known& known) const;

    // Whether two kinds (the owners' kind bits, packed) are ever tested.
    std::array<std::array<bool, kKinds>, kKinds> tested{};
    std::vector<Known> known;
    std::vector<Entry> entries;
    std::vector<Entry> players;
    std::vector<PlayerGroup> playerGroups;
    std::vector<std::uint32_t> moving;
    std::vector<std::uint32_t> resting;
    std::vector<Pair> pairs;

    StaticBlockers statics;
    // Which bodies are indexed, and the others, which every step looks at.
    std::vector<bool> indexedBody;
    std::vector<std::uint32_t> looked;
    bool indexValid = false;
    bool indexUsed = false;
    // What the index was built from.
    const void* indexedList = nullptr;
    std::size_t indexedCount = 0;
    std::uint64_t boxMovesSeen = 0;
    std::uint64_t blockerChangesSeen = 0;
    std::vector<std::uint32_t> staticTouched;
    // The bodies found active by the last look, those switched on since, and
    // the walk of both; whether they are all a look needs.
    std::vector<std::uint32_t> awake;
    std::vector<std::uint32_t> nextAwake;
    std::vector<std::uint32_t> switchedOn;
    std::vector<std::uint32_t> walk;
    bool awakeHolds = false;
    bool everyOwnerNamed = false;
    // Kept apart only while every switch of their owners is heard here: each
    // owner named at its one place, and the bodies found by the indexed walk.
    AwakeBullets bullets;
    bool keepingBullets = false;
};
