/*
 * Shows a short burst whose whole look follows from its age. Start places it, zeroes the age and
 * switches the owner on; Update adds to the age and switches the owner off at the end, so one
 * object can serve for burst after burst. Draw and AddTo build the same ring and sparks from the
 * current progress.
 */
#include "gameplay/HitBurst.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <cmath>

#include "core/Angles.h"
#include "objects/GameObject.h"
#include "rendering/ShapeBatch.h"
#include "rendering/SpriteBatch.h"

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

float HitBurst::Progress() const {
    // Stopping at 1 keeps 1 - Progress() from going negative, which Faded could not turn into a
    // valid alpha.
    return std::fmin(age / kLifetime, 1.f);
}

float HitBurst::Radius() const {
    // Grows evenly from 12 to 60, so it is 36 halfway through.
    return kStartRadius + (kReach - kStartRadius) * Progress();
}

sf::CircleShape HitBurst::Ring() const {
    const float radius = Radius();
    sf::CircleShape ring(radius);
    ring.setOrigin(radius, radius);
    ring.setPosition(owner->getPosition());
    ring.setFillColor(sf::Color::Transparent);
    ring.setOutlineThickness(kRingThickness);
    ring.setOutlineColor(Faded(colour, 1.f - Progress()));
    return ring;
}

sf::CircleShape HitBurst::Spark() const {
    sf::CircleShape spark(kSparkRadius);
    spark.setOrigin(kSparkRadius, kSparkRadius);
    spark.setFillColor(Faded(sf::Color(255, 255, 255), 1.f - Progress()));
    return spark;
}

void HitBurst::PlaceSpark(sf::CircleShape& spark, int index) const {
    // Sparks sit 30 degrees apart; index 3 is a quarter turn, straight down since y grows
    // downwards.
    const float angle = kFullTurnRadians * static_cast<float>(index) / kSparks;
    // At 0.7 of the radius the sparks trail inside the ring: at 25.2 when it is at 36.
    spark.setPosition(owner->getPosition() + sf::Vector2f(std::cos(angle), std::sin(angle)) * Radius() * 0.7f);
}

void HitBurst::Draw(sf::RenderTarget& target) {
    target.draw(Ring());
    // One shape is built and moved for each spark, as they differ only in position.
    sf::CircleShape spark = Spark();
    for (int i = 0; i < kSparks; ++i) {
        PlaceSpark(spark, i);
        target.draw(spark);
    }
}

// The sparks may cross the ring, so its outline goes in turn; its fill is
// transparent and changes no pixel.
void HitBurst::AddTo(SpriteBatch& batch) {
    ShapeBatch& shapes = batch.Shapes();
    const sf::CircleShape ring = Ring();
    shapes.AddOutlineInTurn(ring, ShapeBatch::OutlineOf(ring));
    sf::CircleShape spark = Spark();
    for (int i = 0; i < kSparks; ++i) {
        PlaceSpark(spark, i);
        shapes.AddFill(spark);
    }
}
