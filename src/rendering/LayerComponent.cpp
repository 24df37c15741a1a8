#include "rendering/LayerComponent.h"

#include "rendering/SpriteBatch.h"

namespace {

// Drawn scaled, a pixel whose centre falls on the seam between two tiles can
// sample a texel just past its tile's edge, which in a tileset is the next
// tile's: a stray line of the wrong colour along the seam. Texture corners
// pulled in by a sliver of a texel keep every sample inside its own tile, and
// at 1:1, where pixels sample texel centres, still pick the very same texels.
const float kTexelInset = 1.f / 64.f;

// Marks of every build in the process, so a layer built again, or a new layer
// where a freed one lay, never passes for a picture kept of the old one.
std::uint64_t lastMark = 0;

}  // namespace

LayerComponent::LayerComponent(int layer, std::shared_ptr<GameObject> owner)
    : RenderComponent(layer, std::move(owner)) {}

// Through a batch of its own, so a layer drawn alone shows what play shows.
void LayerComponent::Draw(sf::RenderTarget& target) {
    SpriteBatch batch;
    batch.Begin(target);
    AddTo(batch);
    batch.Flush();
}

void LayerComponent::AddTo(SpriteBatch& batch) {
    if (!built) {
        BuildTriangles();
    }
    for (const Run& run : runs) {
        batch.AddBuilt(run.texture, run.quads);
    }
}

std::uint64_t LayerComponent::StillMark() {
    if (!built) {
        BuildTriangles();
    }
    return mark;
}

void LayerComponent::BuildTriangles() {
    runs.clear();
    for (const auto& tile : tileSprites) {
        if (runs.empty() || runs.back().texture != tile->getTexture()) {
            runs.push_back({tile->getTexture(), {}});
        }
        SpriteBatch::AppendCorners(*tile, runs.back().quads, kTexelInset);
    }
    built = true;
    mark = ++lastMark;
}
