#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "gameplay/ArenaSight.h"
#include "gameplay/ControllerComponent.h"
#include "gameplay/CpuPilot.h"
#include "input/PadState.h"
#include "input/PlayerInput.h"

class InputManager;

// Turns one player's keys, or pad, into movement: a force along the held
// direction every frame, facing the way it moves, and a dash. On a pad the
// left stick and the d-pad move, South dashes, East or the right shoulder
// deflects (Start and Back are the screens'). A player the settings give to a
// CPU is steered by a CpuPilot through the same actions; its own keys then do
// nothing. The first player's keys include the fixed keys (Space, Escape and
// the pause key): its controller has them watched, and the screens answer them.
class PlayerController : public ControllerComponent {
public:
    PlayerController(std::shared_ptr<GameObject> owner, int playerId, float speed);

    // Binds the player's keys from the settings; false when the settings have
    // no bindings for this player.
    bool Init() override;
    void Update(float deltaTime) override;
    // A new round: the settings' device for this player takes over from here.
    void Reset(sf::Vector2f start) override;

    // Uses `key` for the action from now on, watched by the input dispatcher.
    void Rebind(const std::string& action, sf::Keyboard::Key key);

    // Sets the direction from the direction keys held now, as play starts or
    // resumes: keys let go while play stood still no longer move the player.
    void TakeDirectionFromHeldKeys();

    // With the fixed step the player is steered once a tick by the actions it
    // holds, rather than by key events: the held keys as one input, and the
    // tick's steering by it (direction always; a dash or deflect on a press,
    // in play only). ForgetInput starts a round with nothing held before.
    PlayerInput HeldInput() const;
    // What the player asks of a tick `seconds` long: its pilot's choice, its pad, or the held keys.
    PlayerInput TickInput(float seconds);
    void Steer(PlayerInput input);
    void ForgetInput();

    void OnKeyPressed(sf::Keyboard::Key key);
    void OnKeyReleased(sf::Keyboard::Key key);
    void OnKeyHeld(sf::Keyboard::Key key);
    void OnPadPressed(int pad, PadButton button);

    // The pad this player plays on, as the settings have it now; nothing on keys.
    std::optional<int> Pad() const;

    // Whether play runs now: the arena is shown, neither paused, waiting for
    // a pad nor held still by a match. The screens answer, as only they know;
    // unanswered, play never runs.
    static std::function<bool()> playRuns;

    int playerId;
    float moveForce = 500.f;
    InputManager* input;
    std::unordered_map<std::string, sf::Keyboard::Key> keys;
    std::function<void(sf::Keyboard::Key)> onKeyPressed;
    std::function<void(sf::Keyboard::Key)> onKeyReleased;
    std::function<void(sf::Keyboard::Key)> onKeyHeld;
    // The input of the last tick steered, whose presses are not pressed again.
    PlayerInput lastInput;
    // Set while a CPU steers this player.
    std::unique_ptr<CpuPilot> pilot;
    // Set while it plays in the menu's demo: it moves, dashes and deflects as in play.
    bool demo = false;

private:
    // Only while play runs, or in the menu's demo, do movement, dash and deflect act.
    bool Playing() const;
    // Steered by ticks, not by key events.
    static bool SteeredByTicks();
    bool IsKey(const std::string& action, sf::Keyboard::Key key) const;
    // Whether the key bound to the action is held; false for an action without a key.
    bool Holds(const std::string& action) const;
    // Whether the key is bound to the player's own action and the player's keys steer it.
    bool OwnKey(const std::string& action, sf::Keyboard::Key key) const;
    // The settings' device and skill for this player, a pilot made or dropped to match.
    void TakeDeviceFromSettings();
    // The pilot's choice for the next `seconds`; the arena is looked at only when the pilot thinks.
    PlayerInput PilotInput(float seconds);
    // The pad's d-pad, stick and buttons now, as one tick's input.
    PlayerInput PadInput(int pad) const;
    // The direction the pad points now: the d-pad, or else the stick outside its dead zone.
    sf::Vector2f DirectionFromPad(int pad) const;
    void Dash();
    // Opens the deflect window, where the deflect setting is on.
    void Deflect();
    void FaceDirection();

    ArenaSight sight;
    // Whether the pilot has moved the player this round: said once in the log.
    bool movedOff = false;
};
