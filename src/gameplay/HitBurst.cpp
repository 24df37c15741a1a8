#include "gameplay/HitBurst.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <cmath>

#include "core/Angles.h"
#include "objects/GameObject.h"

namespace {
const int kSparks = 12;
const float kSparkRadius = 4.f;
const float kRingThickness = 4.f;
const float kStartRadius = 12.f;
const float kFullTurnRadians = 2.f * kPi;

sf::Color Faded(sf::Color colour, float alpha) {
    colour.a = static_cast<sf::Uint8>(255.f * alpha);
    return colour;
}
}  // namespace

HitBurst::HitBurst(int layer, std::shared_ptr<GameObject> owner) : RenderComponent(layer, std::move(owner)) {}

void HitBurst::Start(sf::Vector2f centre, sf::Color burstColour) {
    owner->setPosition(centre);
    colour = burstColour;
    age = 0.f;
    owner->active = true;
}

void HitBurst::Update(float deltaTime) {
    age += deltaTime;
    if (age >= kLifetime) {
        owner->active = false;
    }
}

void HitBurst::Draw(sf::RenderTarget& target) {
    const float progress = std::fmin(age / kLifetime, 1.f);
    const float alpha = 1.f - progress;
    const float radius = kStartRadius + (kReach - kStartRadius) * progress;
    const sf::Vector2f centre = owner->getPosition();

    sf::CircleShape ring(radius);
    ring.setOrigin(radius, radius);
    ring.setPosition(centre);
    ring.setFillColor(sf::Color::Transparent);
    ring.setOutlineThickness(kRingThickness);
    ring.setOutlineColor(Faded(colour, alpha));
    target.draw(ring);

    sf::CircleShape spark(kSparkRadius);
    spark.setOrigin(kSparkRadius, kSparkRadius);
    spark.setFillColor(Faded(sf::Color(255, 255, 255), alpha));
    for (int i = 0; i < kSparks; ++i) {
        const float angle = kFullTurnRadians * static_cast<float>(i) / kSparks;
        spark.setPosition(centre + sf::Vector2f(std::cos(angle), std::sin(angle)) * radius * 0.7f);
        target.draw(spark);
    }
}
