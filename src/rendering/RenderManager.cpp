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

void RenderManager::AddOutlined(std::shared_ptr<RigidBodyComponent> body) {
    debugBodies.push_back(std::move(body));
}

void RenderManager::Remove(const ObjectSet& owners) {
    const auto owned = [&](const auto& component) { return owners.count(component->owner.get()) != 0; };
    renderComponents.erase(std::remove_if(renderComponents.begin(), renderComponents.end(), owned),
                           renderComponents.end());
    debugBodies.erase(std::remove_if(debugBodies.begin(), debugBodies.end(), owned), debugBodies.end());
}

std::size_t RenderManager::LeadingStill(std::vector<RenderComponent*>& still) const {
    still.clear();
    std::size_t index = 0;
    for (; index < renderComponents.size(); ++index) {
        RenderComponent* component = renderComponents[index].get();
        if (!component->owner->active) {
            continue;
        }
        if (component->StillMark() == 0) {
            break;
        }
        still.push_back(component);
    }
    return index;
}

void RenderManager::Draw(sf::RenderTarget& target) {
    const std::size_t firstMoving = LeadingStill(leadingStill);
    stillPicture.Draw(leadingStill, target);
    batch.Begin(target);
    for (std::size_t index = firstMoving; index < renderComponents.size(); ++index) {
        const auto& component = renderComponents[index];
        if (component->owner->active) {
            component->AddTo(batch);
        }
    }
    batch.Flush();
    if (drawDebug) {
        outlines.Draw(debugBodies, target);
    }
}
