#pragma once

#include <SFML/System/Vector2.hpp>
#include <memory>

#include "objects/Component.h"

class RigidBodyComponent;

// Base of the behaviour components: steers its object by pushing the object's
// rigid body along `direction` with `speed`.
class ControllerComponent : public Component {
public:
    ControllerComponent(std::shared_ptr<GameObject> owner, float speed, sf::Vector2f direction);

    // Finds the owner's body; succeeds without one (a spawner has none).
    bool Init() override;
    void Update(float deltaTime) override = 0;

    std::shared_ptr<RigidBodyComponent> rigidBody;
    sf::Vector2f direction;
    float speed;
};
