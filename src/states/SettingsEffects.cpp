#include "states/SettingsEffects.h"

#include "audio/AudioComponent.h"
#include "core/FixedStep.h"
#include "core/RandomSource.h"
#include "core/SettingsManager.h"
#include "gui/GuiManager.h"
#include "objects/GameObjectManager.h"
#include "physics/PhysicsManager.h"
#include "rendering/RenderManager.h"
#include "states/GameStateManager.h"

void ApplySettings() {
    const SettingsManager& settings = *SettingsManager::Instance();
    RenderManager::Instance()->drawDebug = settings.outlines;
    PhysicsManager::Instance()->dampingStep = settings.fixedStep ? FixedStep::kTunedSeconds : 0.f;
    // The music's draws then leave the simulation's sequence alone.
    if (settings.fixedStep && !RandomSource::Jukebox()->Seeded()) {
        RandomSource::Jukebox()->Seed(RandomSource::FreshSeed());
    }
    FitViewToWindow();
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        if (const auto music = object->GetComponent<AudioComponent>()) {
            music->SetVolume(static_cast<float>(settings.volume));
        }
    }
    // Players the level was built without cannot join it; those numbered from
    // the setting on sit out the next rounds.
    if (!GameObjectManager::Instance()->players.empty()) {
        GameStateManager::Instance()->playState->playerLimit = settings.players;
    }
}

void FitViewToWindow() {
    GuiManager* guiManager = GuiManager::Instance();
    if (guiManager->window && guiManager->gui) {
        GuiManager::FitView(*guiManager->window, *guiManager->gui, guiManager->window->getSize(),
                            GameStateManager::Instance()->ArenaShown());
    }
}
