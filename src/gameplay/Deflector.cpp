/*
 * Turns bullets away from a player and decides whether one that touches the player takes them out.
 * A press starts two timers. While the window timer runs, the sweep in Update and the hit callback
 * set in Init both go through TryDeflect, so a bullet is caught at the ring or, failing that, on
 * contact. Both paths share the list of bullets already deflected, which lasts until the next
 * press or Clear.
 */
#include "gameplay/Deflector.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <cmath>

#include "audio/SoundEffects.h"
#include "gameplay/ProjectileController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/PlayerColours.h"
#include "rendering/ShapeBatch.h"
#include "rendering/SpriteBatch.h"

namespace {
const float kRingThickness = 3.f;
// The ring's last frame, after the window has closed within it, still shows.
const float kFaintestRing = 0.25f;
// Straight up, for a bullet dead on the player's centre.
const sf::Vector2f kStraightOut(0.f, -1.f);

float RadiusOf(const GameObject& object) {
    const auto circle = object.GetComponent<CircleCollisionComponent>();
    return circle ? circle->circle.radius : 0.f;
}

float Length(sf::Vector2f v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}  // namespace

Deflector::Deflector(int layer, std::shared_ptr<GameObject> owner, int playerId)
    : RenderComponent(layer, std::move(owner)), playerId(playerId) {}

bool Deflector::Init() {
    const auto body = owner->GetComponent<RigidBodyComponent>();
    if (!body) {
        return false;
    }
    // The callback holds a bare `this`, so the body must not call it once this component is gone.
    body->withstands = [this](GameObject& bullet) { return Withstands(bullet); };
    return true;
}

bool Deflector::Open() {
    if (cooldownLeft > 0.f) {
        return false;
    }
    windowLeft = kWindow;
    cooldownLeft = kCooldown;
    // The cooldown (1 s) outlasts the window (0.2 s) and both run down together, so the last
    // window has closed by the time its list is emptied.
    deflected.clear();
    return true;
}

void Deflector::Clear() {
    ringShown = false;
    windowLeft = 0.f;
    cooldownLeft = 0.f;
    takenOutBy = kNobody;
    deflected.clear();
}

bool Deflector::WindowOpen() const {
    return windowLeft > 0.f;
}

float Deflector::Readiness() const {
    // Just after a press this is 1 - 1 / 1 = 0; with 0.25 s left it is 0.75.
    return 1.f - cooldownLeft / kCooldown;
}

void Deflector::Update(float deltaTime) {
    // Taken before the timers run down: a 0.25 s frame uses up the whole 0.2 s window, yet its
    // ring is still drawn.
    ringShown = WindowOpen();
    if (WindowOpen()) {
        for (const auto& bullet : GameObjectManager::Instance()->bullets) {
            if (bullet->active) {
                TryDeflect(*bullet);
            }
        }
    }
    // Reduced only after the sweep, so a window gets at least one sweep however long the frame.
    // Stopping at zero keeps Readiness from passing 1.
    windowLeft = std::max(0.f, windowLeft - deltaTime);
    cooldownLeft = std::max(0.f, cooldownLeft - deltaTime);
}

float Deflector::RingRadius() const {
    return RadiusOf(*owner) + kRingMargin;
}

sf::Vector2f Deflector::Centre() const {
    return CircleCollisionComponent::CentreOf(*owner);
}

bool Deflector::TryDeflect(GameObject& bullet) {
    const auto projectile = bullet.GetComponent<ProjectileController>();
    // The list is searched by address alone; the pointers in it are never followed, so a stale one
    // does no harm here.
    if (!WindowOpen() || !projectile || projectile->shooter == playerId ||
        std::find(deflected.begin(), deflected.end(), &bullet) != deflected.end()) {
        return false;
    }
    const sf::Vector2f bulletCentre = CircleCollisionComponent::CentreOf(bullet);
    // Measured to the bullet's edge: with a player of radius 20 and a bullet of radius 5, the ring
    // is at 44 and the bullet is caught from 49 between centres.
    if (Length(bulletCentre - Centre()) > RingRadius() + RadiusOf(bullet)) {
        return false;
    }
    Deflect(bullet, bulletCentre);
    return true;
}

void Deflector::Deflect(GameObject& bullet, sf::Vector2f bulletCentre) {
    const sf::Vector2f away = bulletCentre - Centre();
    const float distance = Length(away);
    // Dividing by a zero distance would give no usable direction.
    const sf::Vector2f outwards = distance > 0.f ? away / distance : kStraightOut;
    // The component is used without a check because TryDeflect has already found it.
    bullet.GetComponent<ProjectileController>()->Deflect(outwards, kSpeedFactor, playerId, PlayerColour(playerId));
    deflected.push_back(&bullet);
    SoundEffects::Instance()->Play("Deflect");
}

bool Deflector::Withstands(GameObject& bullet) {
    const auto projectile = bullet.GetComponent<ProjectileController>();
    // Must come before TryDeflect, which also returns false for the player's own bullets; that
    // false would otherwise count as a hit.
    if (projectile && projectile->shooter == playerId) {
        return true;
    }
    if (TryDeflect(bullet)) {
        return true;
    }
    takenOutBy = projectile ? projectile->shooter : kNobody;
    return false;
}

sf::CircleShape Deflector::Ring() const {
    const float radius = RingRadius();
    sf::Color colour = PlayerColour(playerId);
    // Halfway through the window the alpha is 127; it never falls below 63, a quarter of full.
    colour.a = static_cast<sf::Uint8>(255.f * std::max(windowLeft / kWindow, kFaintestRing));
    sf::CircleShape ring(radius);
    ring.setOrigin(radius, radius);
    ring.setPosition(Centre());
    ring.setFillColor(sf::Color::Transparent);
    ring.setOutlineThickness(kRingThickness);
    ring.setOutlineColor(colour);
    return ring;
}

void Deflector::Draw(sf::RenderTarget& target) {
    if (ringShown) {
        target.draw(Ring());
    }
}

// In turn, as other rings and bursts may cross it; the fill is transparent
// and changes no pixel.
void Deflector::AddTo(SpriteBatch& batch) {
    if (ringShown) {
        const sf::CircleShape ring = Ring();
        batch.Shapes().AddOutlineInTurn(ring, ShapeBatch::OutlineOf(ring));
    }
}
