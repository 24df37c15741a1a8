/*
 * Adds one to the score on each update, whatever its length.
 */
#include "gameplay/ScoreComponent.h"

ScoreComponent::ScoreComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner)) {}

void ScoreComponent::Update(float) {
    ++score;
}
