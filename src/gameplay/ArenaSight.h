#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <vector>

#include "gameplay/PilotView.h"

class CircleCollisionComponent;
class Deflector;
class GameObject;
class ProjectileController;
class RigidBodyComponent;

// A CPU player's eyes: gathers what it sees of the arena into a PilotView.
// The parts of every bullet and player are looked up once per round, since
// looking up components by type thousands of times a frame would cost more
// than the thinking; the blockers stand still through a round, so their boxes
// are taken once too. It points into the level, so it learns afresh as each
// round starts, outside any frame.
class ArenaSight {
public:
    // What the player `self` sees now.
    PilotView Look(const GameObject& self, int playerId);
    // The level's bullets, players and blockers, as a round starts.
    void Learn();

private:
    struct Seen {
        const GameObject* object = nullptr;
        const RigidBodyComponent* body = nullptr;
        const CircleCollisionComponent* circle = nullptr;
        const ProjectileController* projectile = nullptr;
        const Deflector* deflector = nullptr;
    };

    static Seen PartsOf(const GameObject& object);
    static PilotView::Body BodyOf(const Seen& seen);

    std::vector<Seen> bullets;
    std::vector<Seen> players;
    std::vector<sf::FloatRect> blockers;
};
