/*
 * Holds the bullets in parallel arrays, where one index n reaches all the parts of one bullet, and
 * maps body-list places back to n through heldAt. Switches only mark a bullet and count the
 * switches off; DropSwitchedOff later closes the gaps. Every change must keep the arrays equally
 * long and heldAt in agreement with them.
 */
#include "physics/AwakeBullets.h"

#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"

void AwakeBullets::Clear() {
    places.clear();
    inPlay.clear();
    bodies.clear();
    owners.clear();
    colliders.clear();
    circles.clear();
    heldAt.clear();
    switchedOff = 0;
}

void AwakeBullets::Add(std::uint32_t place, RigidBodyComponent* body, GameObject* owner,
                       CircleCollisionComponent* collider) {
    // Places between the old end and this one are filled as not held.
    if (heldAt.size() <= place) {
        heldAt.resize(place + 1, kNotHeld);
    }
    // Taken before the push, so it is the index the new bullet is about to get.
    heldAt[place] = static_cast<std::int32_t>(places.size());
    places.push_back(place);
    inPlay.push_back(1);
    bodies.push_back(body);
    owners.push_back(owner);
    colliders.push_back(collider);
    // Points into the collider itself, so a moved circle is seen here without any update.
    circles.push_back(&collider->circle);
}

bool AwakeBullets::Holds(std::uint32_t place) const {
    return place < heldAt.size() && heldAt[place] != kNotHeld;
}

void AwakeBullets::SwitchedOn(int place) {
    if (place >= 0 && Holds(static_cast<std::uint32_t>(place))) {
        inPlay[static_cast<std::size_t>(heldAt[static_cast<std::size_t>(place)])] = 1;
    }
}

void AwakeBullets::SwitchedOff(int place) {
    if (place >= 0 && Holds(static_cast<std::uint32_t>(place))) {
        inPlay[static_cast<std::size_t>(heldAt[static_cast<std::size_t>(place)])] = 0;
        // Counts switches, not bullets: one switched off and on again still causes a pass below,
        // which keeps it.
        ++switchedOff;
    }
}

bool AwakeBullets::DropSwitchedOff(const std::vector<std::shared_ptr<RigidBodyComponent>>& list) {
    for (std::size_t n = 0; n < places.size(); ++n) {
        // Only addresses are compared, so a body that has left the list is never read through its
        // pointer.
        if (places[n] >= list.size() || list[places[n]].get() != bodies[n]) {
            Clear();
            return false;
        }
    }
    if (switchedOff == 0) {
        return true;
    }
    switchedOff = 0;
    std::size_t kept = 0;
    // Compacts in place. `kept` never passes n, so no unread entry is overwritten: with places 4,
    // 6, 9 and 6 switched off, 9 moves from index 2 to 1 and heldAt[9] becomes 1.
    for (std::size_t n = 0; n < places.size(); ++n) {
        const std::uint32_t place = places[n];
        if (!inPlay[n]) {
            heldAt[place] = kNotHeld;
            continue;
        }
        heldAt[place] = static_cast<std::int32_t>(kept);
        places[kept] = place;
        inPlay[kept] = 1;
        bodies[kept] = bodies[n];
        owners[kept] = owners[n];
        colliders[kept] = colliders[n];
        circles[kept] = circles[n];
        ++kept;
    }
    places.resize(kept);
    inPlay.resize(kept);
    bodies.resize(kept);
    owners.resize(kept);
    colliders.resize(kept);
    circles.resize(kept);
    return true;
}
