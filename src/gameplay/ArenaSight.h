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
// are taken once too. It points into the level, so it must be told to forget
// when a round starts.
class ArenaSight {
public:
    // What the player `self` sees now.
    PilotView Look(const GameObject& self, int playerId);
    void Forget();

private:
    struct Seen {
        const GameObject* object = nullptr;
        const RigidBodyComponent* body = nullptr;
        const CircleCollisionComponent* circle = nullptr;
        const ProjectileController* projectile = nullptr;
        const Deflector* deflector = nullptr;
    };

    void Learn();
    static Seen PartsOf(const GameObject& object);
    static PilotView::Body BodyOf(const Seen& seen);

    bool learnt = false;
    std::vector<Seen> bullets;
    std::vector<Seen> players;
    std::vector<sf::FloatRect> blockers;
};
