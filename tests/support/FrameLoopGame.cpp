/*
 * Connects a Game to the manager singletons by hand, in place of its normal start-up. The
 * constructor is enough for updating; drawing also needs OpenWindow.
 */
#include "support/FrameLoopGame.h"

#include <memory>

#include "gui/GuiManager.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"
#include "rendering/RenderManager.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"

FrameLoopGame::FrameLoopGame() {
    game.gameObjectManager = GameObjectManager::Instance();
    game.inputManager = InputManager::Instance();
    game.physicsManager = PhysicsManager::Instance();
    game.renderManager = RenderManager::Instance();
    game.updateManager = UpdateManager::Instance();
    game.gameStateManager = GameStateManager::Instance();
    game.gameStateManager->game = &game;
    // A plain base state, so that updates have a current state to call.
    game.gameStateManager->currentState = std::make_shared<GameState>();
}

void FrameLoopGame::OpenWindow(unsigned int width, unsigned int height) {
    game.window.create(sf::VideoMode(width, height), "Frame loop test");
    GuiManager* guiManager = GuiManager::Instance();
    // The window and GUI go into the shared GuiManager, which points into this object's game.
    guiManager->window = &game.window;
    guiManager->gui = std::make_shared<Gui>();
    guiManager->gui->setTarget(game.window);
    // Points at the manager's own shared pointer, so the game sees a GUI put there later.
    game.gui = &guiManager->gui;
}
