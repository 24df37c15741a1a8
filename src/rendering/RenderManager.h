#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "objects/GameObject.h"
#include "rendering/ColliderOutlines.h"
#include "rendering/RenderComponent.h"
#include "rendering/SpriteBatch.h"
#include "rendering/StillPicture.h"

class RigidBodyComponent;

// Every render component, kept in ascending layer order, and the bodies whose
// collider outlines are drawn over the picture. It shares ownership of both.
// Beside the list it keeps one bit per place, set whenever the owner there is
// switched on (see ActiveFlag) and cleared when the walk finds it off, so a
// frame's walk reads only the components that may be drawn, however many
// idle bullets the pool holds.
class RenderManager {
public:
    static RenderManager* Instance();
    // Releases the components of every owner it draws for (see
    // GameObject::ReleaseComponents), which may not be registered anywhere else.
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Inserts in layer order. Components are registered once at start-up
    // (thousands of bullets among them), so the ordering cost is paid there and
    // each frame's draw is a single walk.
    void Add(std::shared_ptr<RenderComponent> component);
    // Lists a body whose collider outlines are drawn.
    void AddOutlined(std::shared_ptr<RigidBodyComponent> body);
    // Forgets every component and outlined body these objects own.
    void Remove(const ObjectSet& owners);

    // The world part of a frame, covering the whole target: black, the active
    // owners' components by layer over it, then, when drawDebug is set, the
    // active owners' collider outlines. Sprites that follow each other with
    // one texture, and all the outlines, go out as one draw each, so the
    // number of draws does not grow with the bullets; the still components
    // the frame starts with (the floor's tiles) are copied from a picture
    // kept of them.
    void Draw(sf::RenderTarget& target);

    std::vector<std::shared_ptr<RenderComponent>> renderComponents;
    std::vector<std::shared_ptr<RigidBodyComponent>> debugBodies;
    bool drawDebug = true;

private:
    using Word = std::uint64_t;
    static constexpr int kWordBits = 64;

    struct Listed {
        RenderComponent* component;
        const ActiveFlag* active;
    };

    RenderManager();

    // Told by an owner's flag that the owner first listed at `place` was switched on.
    static void OwnerSwitchedOn(int place);
    void Awaken(std::size_t place);
    // Numbers the places afresh after the list changed: an Add shifts every
    // place after it, so this waits for the next frame rather than running
    // for each of the thousands of components listed at start-up.
    void Renumber();
    // Calls `visit` with every active component from place `first` on, in
    // list order, until it returns false; the place where it did, or the
    // list's length. A component switched on by a visit is visited in the
    // same walk when it comes later in the list.
    template <typename Visit>
    std::size_t ForEachActive(std::size_t first, Visit&& visit);
    // The active components the walk starts with that are still, into
    // `still`; the index of the first component after them.
    std::size_t LeadingStill(std::vector<RenderComponent*>& still);

    // Each listed component beside its owner's flag, in the list's order.
    std::vector<Listed> listed;
    // Bit p of word p / 64: the owner at place p may be active.
    std::vector<Word> awake;
    // (first place, later place) of every owner with more than one component listed.
    std::vector<std::pair<int, int>> repeats;
    bool numbered = false;

    StillPicture stillPicture;
    std::vector<RenderComponent*> leadingStill;
    SpriteBatch batch;
    ColliderOutlines outlines;
};
