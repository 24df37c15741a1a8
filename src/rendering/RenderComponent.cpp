/*
 * Fallbacks for components that override only Draw: they go straight to the batch's target and
 * count as changing.
 */
#include "rendering/RenderComponent.h"

#include "rendering/SpriteBatch.h"

RenderComponent::RenderComponent(int layer, std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), layer(layer) {}

void RenderComponent::AddTo(SpriteBatch& batch) {
    batch.Flush();
    Draw(batch.Target());
}

std::uint64_t RenderComponent::StillMark() {
    return 0;
}
