#include "rendering/SpriteComponent.h"

#include "objects/GameObject.h"
#include "rendering/SpriteBatch.h"

SpriteComponent::SpriteComponent(int layer, std::shared_ptr<GameObject> owner)
    : RenderComponent(layer, std::move(owner)) {}

void SpriteComponent::SetSprite(std::shared_ptr<sf::Sprite> newSprite) {
    sprite = std::move(newSprite);
    const sf::FloatRect bounds = sprite->getLocalBounds();
    offset = {bounds.width * 0.5f, bounds.height * 0.5f};
    sprite->setPosition(owner->getPosition());
    sprite->setOrigin(offset);
}

void SpriteComponent::Reset(sf::Vector2f start) {
    sprite->setPosition(start);
}

void SpriteComponent::Update(float) {
    sprite->setPosition(owner->getPosition() + offset);
    sprite->setRotation(owner->getRotation());
}

void SpriteComponent::Draw(sf::RenderTarget& target) {
    target.draw(*sprite);
}

void SpriteComponent::AddTo(SpriteBatch& batch) {
    batch.Add(*sprite);
}
