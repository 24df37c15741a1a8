#include "rendering/LayerComponent.h"

#include "rendering/SpriteBatch.h"

LayerComponent::LayerComponent(int layer, std::shared_ptr<GameObject> owner)
    : RenderComponent(layer, std::move(owner)) {}

void LayerComponent::Draw(sf::RenderTarget& target) {
    for (const auto& tile : tileSprites) {
        target.draw(*tile, sf::RenderStates::Default);
    }
}

void LayerComponent::AddTo(SpriteBatch& batch) {
    for (const auto& tile : tileSprites) {
        batch.Add(*tile);
    }
}
