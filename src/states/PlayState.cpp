#include "states/PlayState.h"

#include "assets/AssetManager.h"
#include "audio/SoundEffects.h"
#include "core/Debug.h"
#include "gameplay/HitBurst.h"
#include "gameplay/PlayerController.h"
#include "gui/GuiManager.h"
#include "gui/Hud.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "rendering/PlayerColours.h"
#include "states/GameStateManager.h"
#include "states/PauseOverlay.h"

namespace {

// Where a player stood: the centre of its circle, or its position without one.
sf::Vector2f CentreOf(const GameObject& player) {
    if (const auto circle = player.GetComponent<CircleCollisionComponent>()) {
        return circle->circle.position + sf::Vector2f(circle->circle.radius, circle->circle.radius);
    }
    return player.getPosition();
}

// The players this round starts with: those the number of players lets play.
std::vector<std::shared_ptr<GameObject>> PlayersInPlay() {
    std::vector<std::shared_ptr<GameObject>> inPlay;
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        if (player->active) {
            inPlay.push_back(player);
        }
    }
    return inPlay;
}

}  // namespace

bool PlayState::Init() {
    const auto& objects = GameObjectManager::Instance()->gameObjects;
    for (const auto& object : objects) {
        object->active = false;
    }
    // Bullets stay off until a spawner fires them.
    for (const auto& object : objects) {
        if ((object->tags & (ObjectTag::Level | ObjectTag::Bullet)) == ObjectTag::Level) {
            object->Reset();
        }
    }
    BenchExtraPlayers();
    if (bursts.empty()) {
        for (const auto& object : objects) {
            if (auto burst = object->GetComponent<HitBurst>()) {
                bursts.push_back(burst);
            }
        }
    }
    paused = false;
    round.Start(PlayersInPlay());
    ShowHud();
    return true;
}

void PlayState::BenchExtraPlayers() const {
    if (!playerLimit) {
        return;
    }
    for (const auto& player : GameObjectManager::Instance()->players) {
        const auto controller = player->GetComponent<PlayerController>();
        if (controller && static_cast<unsigned int>(controller->playerId) >= *playerLimit) {
            player->active = false;
        }
    }
}

void PlayState::ShowHud() {
    auto& gui = GuiManager::Instance()->gui;
    if (!gui) {
        return;
    }
    gui->removeAllWidgets();
    const auto font = AssetManager::Instance()->font;
    gui->add(std::make_shared<Hud>(round, font));
    gui->add(std::make_shared<PauseOverlay>(*this, font));
}

void PlayState::Update(float deltaTime) {
    for (const auto& player : round.Advance(deltaTime)) {
        ShowHit(*player);
    }
    for (const auto& player : GameObjectManager::Instance()->GetPlayers()) {
        if (player->active) {
            gameOver = false;
            break;
        }
        gameOver = true;
    }
    if (gameOver) {
        GameStateManager::Instance()->SwitchState("MainMenuState");
    }
}

void PlayState::ShowHit(const GameObject& player) {
    SoundEffects::Instance()->Play("Hit");
    if (bursts.empty()) {
        return;
    }
    const auto controller = player.GetComponent<PlayerController>();
    bursts[nextBurst]->Start(CentreOf(player), PlayerColour(controller ? controller->playerId : -1));
    nextBurst = (nextBurst + 1) % bursts.size();
}

void PlayState::TogglePause() {
    paused = !paused;
    Debug::Log<PlayState>(paused ? "Paused" : "Resumed", LogLevel::Info);
}
