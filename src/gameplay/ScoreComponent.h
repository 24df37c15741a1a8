#pragma once

#include "objects/Component.h"

// Counts the frames its player has been in play.
class ScoreComponent : public Component {
public:
    explicit ScoreComponent(std::shared_ptr<GameObject> owner);

    void Update(float deltaTime) override;

    int score = 0;
};
