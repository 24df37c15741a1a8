#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <cstdint>
#include <memory>

#include "objects/Component.h"

class SpriteBatch;

// A drawable component. Lower layers are drawn first, so higher ones cover them.
class RenderComponent : public Component {
public:
    RenderComponent(int layer, std::shared_ptr<GameObject> owner);

    virtual void Draw(sf::RenderTarget& target) = 0;
    // The frame's way of drawing: hands the component's sprites to the batch.
    // A component that is not made of sprites has the batch drawn first and
    // then draws itself, so the order on screen is kept.
    virtual void AddTo(SpriteBatch& batch);
    // 0 for a component whose drawing can change from one frame to the next.
    // A component that always draws the same picture gives a mark of its own,
    // which no other component, and no later version of itself, ever gives,
    // so a picture of what it drew can be kept while the mark stays the same.
    virtual std::uint64_t StillMark();

    int layer;
};
