#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <memory>

#include "rendering/RenderComponent.h"

// Shows one sprite that follows its owner's position and rotation, turning
// about the sprite's centre. The sprite, and its texture, may be shared.
class SpriteComponent : public RenderComponent {
public:
    SpriteComponent(int layer, std::shared_ptr<GameObject> owner);

    // Must be called before the component is drawn.
    void SetSprite(std::shared_ptr<sf::Sprite> newSprite);
    void Update(float deltaTime) override;
    void Reset(sf::Vector2f start) override;
    void Draw(sf::RenderTarget& target) override;
    void AddTo(SpriteBatch& batch) override;

    std::shared_ptr<sf::Sprite> sprite;
    sf::Vector2f offset;
};
