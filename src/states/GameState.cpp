/*
 * Default hooks: entering succeeds, updating and leaving do nothing.
 */
#include "states/GameState.h"

bool GameState::Init() {
    return true;
}

void GameState::Update(float) {}

void GameState::Exit() {}
