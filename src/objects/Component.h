#pragma once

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

    std::shared_ptr<GameObject> owner;
};
