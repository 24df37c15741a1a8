#pragma once

#include "states/GameState.h"

// A state the game can switch to by name; nothing enters it yet.
class PauseState : public GameState {};
