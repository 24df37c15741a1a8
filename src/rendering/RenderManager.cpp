#include "rendering/RenderManager.h"

#include <algorithm>

#include "core/Debug.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"

RenderManager* RenderManager::Instance() {
    static RenderManager instance;
    return &instance;
}

RenderManager::RenderManager() {
    Debug::Log<RenderManager>("Constructed", LogLevel::Info);
}

RenderManager::~RenderManager() {
    for (const auto& component : renderComponents) {
        component->owner->ReleaseComponents();
    }
    for (const auto& body : debugBodies) {
        body->owner->ReleaseComponents();
    }
}

void RenderManager::Add(std::shared_ptr<RenderComponent> component) {
    const auto position = std::upper_bound(
        renderComponents.begin(), renderComponents.end(), component->layer,
        [](int layer, const std::shared_ptr<RenderComponent>& other) { return layer < other->layer; });
    renderComponents.insert(position, std::move(component));
}
