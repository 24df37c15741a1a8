#include "rendering/RenderComponent.h"

RenderComponent::RenderComponent(int layer, std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), layer(layer) {}
