#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <memory>
#include <vector>

#include "objects/GameObject.h"
#include "rendering/ColliderOutlines.h"
#include "rendering/RenderComponent.h"
#include "rendering/SpriteBatch.h"
#include "rendering/StillPicture.h"

class RigidBodyComponent;

// Every render component, kept in ascending layer order, and the bodies whose
// collider outlines are drawn over the picture. It shares ownership of both.
class RenderManager {
public:
    static RenderManager* Instance();
    // Releases the components of every owner it draws for (see
    // GameObject::ReleaseComponents), which may not be registered anywhere else.
    ~RenderManager();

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
    RenderManager();

    // The active components the walk starts with that are still, into
    // `still`; the index of the first component after them.
    std::size_t LeadingStill(std::vector<RenderComponent*>& still) const;

    StillPicture stillPicture;
    std::vector<RenderComponent*> leadingStill;
    SpriteBatch batch;
    ColliderOutlines outlines;
};
