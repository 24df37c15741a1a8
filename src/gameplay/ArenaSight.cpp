/*
 * Builds the picture of the arena that a pilot steers by: itself, the bullets in flight, its
 * rivals and the blockers. Learn walks the object manager's lists once and keeps pointers to the
 * parts needed, so that each Look only reads current positions and speeds instead of searching for
 * components again.
 */
#include "gameplay/ArenaSight.h"

#include <algorithm>

#include "core/SettingsManager.h"
#include "gameplay/Deflector.h"
#include "gameplay/ProjectileController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"

PilotView ArenaSight::Look(const GameObject& self, int playerId) {
    const auto knowsSelf = [&] {
        return std::any_of(players.begin(), players.end(), [&](const Seen& seen) { return seen.object == &self; });
    };
    // A player steered before its first round has learnt nothing yet, and a
    // pool grown since (as tests grow it) has bullets it has not seen.
    if (!knowsSelf() || bullets.size() != GameObjectManager::Instance()->bullets.size()) {
        Learn();
    }
    PilotView view;
    view.playerId = playerId;
    for (const Seen& bullet : bullets) {
        // The pool also holds bullets not in flight, which are left out.
        if (bullet.object->active) {
            view.bullets.push_back(BodyOf(bullet));
        }
    }
    for (const Seen& player : players) {
        if (player.object == &self) {
            view.self = BodyOf(player);
            // Ready needs three things: the setting on, a deflector on this player, and its
            // cooldown run out.
            view.deflectReady = SettingsManager::Instance()->deflect && player.deflector &&
                                player.deflector->cooldownLeft <= 0.f;
        } else if (player.object->active) {
            view.rivals.push_back(BodyOf(player));
        }
    }
    view.blockers = blockers;
    return view;
}

void ArenaSight::Learn() {
    // Emptied first, or learning again would list everything twice.
    bullets.clear();
    players.clear();
    blockers.clear();
    const GameObjectManager& objects = *GameObjectManager::Instance();
    for (const auto& bullet : objects.bullets) {
        bullets.push_back(PartsOf(*bullet));
    }
    for (const auto& player : objects.players) {
        players.push_back(PartsOf(*player));
    }
    for (const auto& object : objects.gameObjects) {
        // Every blocker of the level stands through every round.
        if (!(object->tags & ObjectTag::Blocker)) {
            continue;
        }
        for (const auto& component : object->components) {
            if (const auto box = std::dynamic_pointer_cast<BoxCollisionComponent>(component)) {
                blockers.push_back(box->rect);
            }
        }
    }
}

ArenaSight::Seen ArenaSight::PartsOf(const GameObject& object) {
    Seen seen;
    seen.object = &object;
    // These are plain pointers that own nothing, so the object must keep its components while they
    // are in use; a missing one stays null and BodyOf skips it.
    seen.body = object.GetComponent<RigidBodyComponent>().get();
    seen.circle = object.GetComponent<CircleCollisionComponent>().get();
    seen.projectile = object.GetComponent<ProjectileController>().get();
    seen.deflector = object.GetComponent<Deflector>().get();
    return seen;
}

PilotView::Body ArenaSight::BodyOf(const Seen& seen) {
    PilotView::Body body;
    if (seen.circle) {
        body.radius = seen.circle->circle.radius;
        // The circle's position is its box's corner, so the radius is added on both axes: (100,
        // 40) with radius 8 gives (108, 48).
        body.centre = seen.circle->circle.position + sf::Vector2f(body.radius, body.radius);
    } else {
        body.centre = seen.object->getPosition();
    }
    if (seen.body) {
        body.velocity = seen.body->velocity;
    }
    if (seen.projectile) {
        body.owner = seen.projectile->shooter;
    }
    return body;
}
