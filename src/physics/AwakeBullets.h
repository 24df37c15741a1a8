#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CircleCollisionComponent;
class GameObject;
class RigidBodyComponent;
struct Circle;

// The bullets in play that the physics pass walks apart from the other bodies:
// each has one circle and meets nothing but players, so a step needs only its
// circle to pair it with them and its body to move it. Where each bullet's
// parts lie is kept side by side, so a step reaches them without reading the
// body list, the owners' flags or what the broad phase remembers of every
// body. Whether each is in play is told by its owner's flag as it is switched
// (see ActiveFlag). Nothing of a bullet's motion or place is kept here: the
// game reads and sets those on the objects, and every step reads them there.
// Not owning: the parts belong to the bodies in the pass's list.
class AwakeBullets {
public:
    void Clear();
    // The bullet at this place in the body list, found in play; its owner and
    // its one collider, a plain circle.
    void Add(std::uint32_t place, RigidBodyComponent* body, GameObject* owner, CircleCollisionComponent* collider);
    bool Holds(std::uint32_t place) const;
    // The owner of the body at this place was switched on or off; a place not
    // held here is no matter.
    void SwitchedOn(int place);
    void SwitchedOff(int place);
    // Drops those switched off, keeping the others' order. False when one kept
    // is no longer the body at its place in the list: then none is kept.
    bool DropSwitchedOff(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies);

    std::size_t Size() const { return places.size(); }
    std::uint32_t Place(std::size_t n) const { return places[n]; }
    bool InPlay(std::size_t n) const { return inPlay[n] != 0; }
    RigidBodyComponent* Body(std::size_t n) const { return bodies[n]; }
    GameObject* Owner(std::size_t n) const { return owners[n]; }
    CircleCollisionComponent* Collider(std::size_t n) const { return colliders[n]; }
    const Circle& CircleOf(std::size_t n) const { return *circles[n]; }

private:
    static constexpr std::int32_t kNotHeld = -1;

    std::vector<std::uint32_t> places;
    std::vector<unsigned char> inPlay;
    std::vector<RigidBodyComponent*> bodies;
    std::vector<GameObject*> owners;
    std::vector<CircleCollisionComponent*> colliders;
    std::vector<const Circle*> circles;
    // For each place in the body list, where its bullet is kept here, or kNotHeld.
    std::vector<std::int32_t> heldAt;
    // Switches off heard since the last drop: with none, nothing is moved.
    std::size_t switchedOff = 0;
};
