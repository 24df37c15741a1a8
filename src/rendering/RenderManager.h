#pragma once

#include <memory>
#include <vector>

#include "rendering/RenderComponent.h"

class RigidBodyComponent;

// Every render component, kept in ascending layer order, and the bodies whose
// collider outlines are drawn over the picture.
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

    std::vector<std::shared_ptr<RenderComponent>> renderComponents;
    std::vector<std::shared_ptr<RigidBodyComponent>> debugBodies;
    bool drawDebug = true;

private:
    RenderManager();
};
