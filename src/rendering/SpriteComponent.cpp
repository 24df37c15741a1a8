#include "rendering/SpriteComponent.h"

#include <cstring>

#include "objects/GameObject.h"
#include "rendering/SpriteBatch.h"

namespace {
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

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

// A transformable's rotation is always kept in [0, 360), so a sprite that has
// its owner's already keeps it bit for bit: setting it again would only work
// out the same remainder, every frame, for every bullet.
void SpriteComponent::Update(float) {
    sprite->setPosition(owner->getPosition() + offset);
    if (!SameBits(sprite->getRotation(), owner->getRotation())) {
        sprite->setRotation(owner->getRotation());
    }
}

void SpriteComponent::Draw(sf::RenderTarget& target) {
    target.draw(*sprite);
}

void SpriteComponent::AddTo(SpriteBatch& batch) {
    batch.Add(*sprite);
}
