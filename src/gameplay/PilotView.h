#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <vector>

// What a CPU player sees of the arena at one moment: what a person at the
// screen sees, and no more. Bullets, players and blockers with their
// positions and motion; nothing of the turrets, their coming patterns or the
// random numbers. Distances are world pixels, speeds pixels per second.
struct PilotView {
    static constexpr int kTurret = -1;

    struct Body {
        sf::Vector2f centre;
        sf::Vector2f velocity;
        float radius = 0.f;
        // The player a bullet belongs to after a deflect, else kTurret.
        int owner = kTurret;
    };

    Body self;
    int playerId = 0;
    // The bullets in flight.
    std::vector<Body> bullets;
    // The other players still in play.
    std::vector<Body> rivals;
    std::vector<sf::FloatRect> blockers;
    // The deflect would open if pressed now: it is switched on and its cooldown is over.
    bool deflectReady = false;
};
