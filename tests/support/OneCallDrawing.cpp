/*
 * Draws straight from the RenderManager's lists, in their stored order, which decides what lies on
 * top. Collider outlines follow all components and appear only while drawDebug is set.
 */
#include "support/OneCallDrawing.h"

#include "app/Game.h"
#include "gui/GuiManager.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/ColliderOutlines.h"
#include "rendering/RenderManager.h"

void DrawWorldOneCallEach(sf::RenderTarget& target) {
    RenderManager* manager = RenderManager::Instance();
    for (const auto& component : manager->renderComponents) {
        if (component->owner->active) {
            component->Draw(target);
        }
    }
    if (manager->drawDebug) {
        for (const auto& body : manager->debugBodies) {
            if (body->owner->active) {
                ColliderOutlines::DrawEach(*body, target);
            }
        }
    }
}

void DrawFrameOneCallEach(Game& game) {
    game.window.clear(sf::Color(0, 0, 0, 255));
    DrawWorldOneCallEach(game.window);
    // Needs a GUI to be set; drawn after the world, it covers it.
    GuiManager::Instance()->gui->draw();
    game.window.display();
}
