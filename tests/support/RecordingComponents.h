#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/Component.h"
#include "objects/GameObject.h"
#include "rendering/RenderComponent.h"

// Components that write what the frame loop does with them into a shared
// journal, so a test can check which ones ran and in what order.
struct Journal {
    std::vector<std::string> entries;
    std::vector<float> deltaTimes;
};

// Writes "<label>" on every update.
class UpdateRecorder : public Component {
public:
    UpdateRecorder(std::shared_ptr<GameObject> owner, std::string label, std::shared_ptr<Journal> journal)
        : Component(std::move(owner)), label(std::move(label)), journal(std::move(journal)) {}

    void Update(float deltaTime) override {
        journal->entries.push_back(label);
        journal->deltaTimes.push_back(deltaTime);
    }

    std::string label;
    std::shared_ptr<Journal> journal;
};

// Writes "<label>" every time it is drawn; draws nothing.
class DrawRecorder : public RenderComponent {
public:
    DrawRecorder(int layer, std::shared_ptr<GameObject> owner, std::string label, std::shared_ptr<Journal> journal)
        : RenderComponent(layer, std::move(owner)), label(std::move(label)), journal(std::move(journal)) {}

    void Draw(sf::RenderTarget&) override { journal->entries.push_back(label); }

    std::string label;
    std::shared_ptr<Journal> journal;
};
