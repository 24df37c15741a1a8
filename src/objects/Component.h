#pragma once

#include <SFML/System/Vector2.hpp>
#include <memory>

class GameObject;

// A unit of data and behaviour on one object, initialised once at start-up
// and updated every frame while its object is active. It holds its owner
// strongly; shutdown breaks that cycle by emptying every component list.
class Component {
public:
    explicit Component(std::shared_ptr<GameObject> owner);
    virtual ~Component() = default;

    virtual bool Init();
    virtual void Update(float deltaTime);
    // Back to the start of a new round with its owner, which stands at `start` again.
    virtual void Reset(sf::Vector2f start);

    std::shared_ptr<GameObject> owner;
};
