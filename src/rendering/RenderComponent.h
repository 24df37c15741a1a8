#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <memory>

#include "objects/Component.h"

// A drawable component. Lower layers are drawn first, so higher ones cover them.
class RenderComponent : public Component {
public:
    RenderComponent(int layer, std::shared_ptr<GameObject> owner);

    virtual void Draw(sf::RenderTarget& target) = 0;

    int layer;
};
