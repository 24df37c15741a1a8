#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/System/Vector2.hpp>
#include <vector>

#include "rendering/RenderComponent.h"

class GameObject;

// A player's deflect. The deflect key opens a short window; a bullet that
// reaches the ring around the player while it is open is sent straight
// outwards, faster, as the player's own. A bullet of the player's own passes
// through; any other takes the player out, and the deflector remembers whose
// it was. The ring is drawn, fading, while the window is open.
class Deflector : public RenderComponent {
public:
    static constexpr float kWindow = 0.2f;
    static constexpr float kCooldown = 1.0f;
    // Beyond the player's own radius.
    static constexpr float kRingMargin = 24.f;
    static constexpr float kSpeedFactor = 1.25f;
    static constexpr int kNobody = -1;

    Deflector(int layer, std::shared_ptr<GameObject> owner, int playerId);

    // Takes the hits of the owner's body from here on.
    bool Init() override;
    // Opens the window, unless the cooldown from the last press still runs;
    // true when it opened.
    bool Open();
    // Ready again, with no window open and nobody to blame: a round's start.
    void Clear();
    void Update(float deltaTime) override;
    void Draw(sf::RenderTarget& target) override;
    // The ring through the batch's shape batch.
    void AddTo(SpriteBatch& batch) override;

    bool WindowOpen() const;
    // Whether this frame draws the ring: the window was open as the frame
    // began, so even a frame longer than the window shows it once.
    bool RingShown() const { return ringShown; }
    // 0 at a press, rising to 1 when the key works again.
    float Readiness() const;
    // Deflects the bullet if the window is open and it reaches the ring;
    // true when it did.
    bool TryDeflect(GameObject& bullet);
    // Whether a bullet that touches the player leaves it in play.
    bool Withstands(GameObject& bullet);

    int playerId;
    float windowLeft = 0.f;
    float cooldownLeft = 0.f;
    // The player whose bullet took this one out, or kNobody.
    int takenOutBy = kNobody;

private:
    sf::Vector2f Centre() const;
    float RingRadius() const;
    sf::CircleShape Ring() const;
    void Deflect(GameObject& bullet, sf::Vector2f bulletCentre);

    bool ringShown = false;
    // The bullets this window has deflected already: a window deflects each once.
    std::vector<const GameObject*> deflected;
};
