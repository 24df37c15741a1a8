#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <functional>
#include <string>
#include <unordered_map>

#include "gameplay/ControllerComponent.h"

class GameStateManager;
class InputManager;

// Turns one player's keys into movement: a force along the held direction
// every frame, facing the way it moves, and a dash. The first player also
// holds the fixed keys that switch between menu and play and close the game,
// and the pause key.
class PlayerController : public ControllerComponent {
public:
    PlayerController(std::shared_ptr<GameObject> owner, int playerId, float speed);

    // Binds the player's keys from the settings; false when the settings have
    // no bindings for this player.
    bool Init() override;
    void Update(float deltaTime) override;

    // Uses `key` for the action from now on, watched by the input dispatcher.
    void Rebind(const std::string& action, sf::Keyboard::Key key);

    // Sets the direction from the direction keys held now, as play starts or
    // resumes: keys let go while play stood still no longer move the player.
    void TakeDirectionFromHeldKeys();

    void OnKeyPressed(sf::Keyboard::Key key);
    void OnKeyReleased(sf::Keyboard::Key key);
    void OnKeyHeld(sf::Keyboard::Key key);

    int playerId;
    float moveForce = 500.f;
    InputManager* input;
    GameStateManager* states;
    std::unordered_map<std::string, sf::Keyboard::Key> keys;
    std::function<void(sf::Keyboard::Key)> onKeyPressed;
    std::function<void(sf::Keyboard::Key)> onKeyReleased;
    std::function<void(sf::Keyboard::Key)> onKeyHeld;

private:
    // In play, neither paused nor frozen by a match: only then do movement, dash and deflect keys act.
    bool Playing() const;
    bool IsKey(const std::string& action, sf::Keyboard::Key key) const;
    // Whether the key bound to the action is held; false for an action without a key.
    bool Holds(const std::string& action) const;
    void Dash();
    // Opens the deflect window, where the deflect setting is on.
    void Deflect();
    void FaceDirection();
};
