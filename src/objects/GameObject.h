#pragma once

#include <SFML/Graphics/Transformable.hpp>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "objects/ActiveFlag.h"
#include "objects/Component.h"

// A positioned, named entity; everything it does comes from its components.
// Objects are never destroyed while the game runs, only switched off.
class GameObject : public sf::Transformable {
public:
    GameObject(std::string name, int tags);
    GameObject(std::string name, int tags, sf::Vector2f position);

    void AddComponent(std::shared_ptr<Component> component);

    // The first component whose dynamic type is T or derived from it; empty if none.
    template <typename T>
    std::shared_ptr<T> GetComponent() const {
        for (const auto& component : components) {
            if (auto match = std::dynamic_pointer_cast<T>(component)) {
                return match;
            }
        }
        return nullptr;
    }

    // Starts the components in the order they were added, as start-up does
    // once every object is built; false at the first that cannot start.
    bool InitComponents();

    // Back to the start for a new round: active, at startPosition, unrotated,
    // with its body at rest and its colliders and sprite brought along.
    void Reset();

    // Empties the component list. Components hold their owner strongly, so this
    // is what lets an object and its components be destroyed; the registries
    // do it as they are destroyed, so a run that never reached the game's
    // shutdown (a failed start-up, a test) frees them too.
    void ReleaseComponents();

    int id;
    int tags;
    std::string name;
    ActiveFlag active;
    sf::Vector2f startPosition;
    std::vector<std::shared_ptr<Component>> components;
};

// Objects named by address, as the registries take them out.
using ObjectSet = std::unordered_set<const GameObject*>;
