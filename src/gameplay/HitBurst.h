#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "rendering/RenderComponent.h"

// The flash where a player was hit: a ring and sparks in the player's colour
// that spread and fade, then switch their object off. Bursts are pooled,
// built once at start-up on objects of their own.
class HitBurst : public RenderComponent {
public:
    static constexpr float kLifetime = 0.4f;
    static constexpr float kReach = 60.f;

    HitBurst(int layer, std::shared_ptr<GameObject> owner);

    // Shows the burst from its start, centred on `centre`, and switches its object on.
    void Start(sf::Vector2f centre, sf::Color burstColour);
    // Ages the burst; past its lifetime the object is switched off.
    void Update(float deltaTime) override;
    void Draw(sf::RenderTarget& target) override;
    // The same shapes through the batch's shape batch, in one draw with the
    // bursts and rings beside it.
    void AddTo(SpriteBatch& batch) override;

    float age = 0.f;
    sf::Color colour;

private:
    // 0 at the start, 1 at the end of its lifetime.
    float Progress() const;
    float Radius() const;
    sf::CircleShape Ring() const;
    // A spark of the burst's colour, yet to be placed.
    sf::CircleShape Spark() const;
    void PlaceSpark(sf::CircleShape& spark, int index) const;
};
