#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <memory>
#include <vector>

#include "rendering/RenderComponent.h"

// One tile layer of the map: its tile sprites, each already cut from its
// tileset and placed in the world. The owner's transform is not applied.
// The textures belong to the AssetManager, which keeps them for the whole run.
class LayerComponent : public RenderComponent {
public:
    LayerComponent(int layer, std::shared_ptr<GameObject> owner);

    void Draw(sf::RenderTarget& target) override;
    void AddTo(SpriteBatch& batch) override;

    std::vector<std::shared_ptr<sf::Sprite>> tileSprites;
};
