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
    if (!built) {
        BuildTriangles();
    }
    for (const Run& run : runs) {
        batch.AddBuilt(run.texture, run.triangles);
    }
}

void LayerComponent::BuildTriangles() {
    runs.clear();
    for (const auto& tile : tileSprites) {
        if (runs.empty() || runs.back().texture != tile->getTexture()) {
            runs.push_back({tile->getTexture(), {}});
        }
        SpriteBatch::AppendCorners(*tile, runs.back().triangles);
    }
    built = true;
}
