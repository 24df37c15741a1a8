#include "gameplay/PlayerController.h"

#include <cmath>

#include "core/Angles.h"
#include "core/Debug.h"
#include "core/FixedKeys.h"
#include "core/KeyNames.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gameplay/Deflector.h"
#include "gameplay/Direction.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"
// Up to the screens: player 1's fixed keys start, leave, pause and quit play.
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"

namespace {

const char* const kPause = "pause";
const float kDashForce = 20000.f;

float Length(sf::Vector2f v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

PlayerController::PlayerController(std::shared_ptr<GameObject> owner, int playerId, float speed)
    : ControllerComponent(std::move(owner), speed, {0.f, 0.f}),
      playerId(playerId),
      input(InputManager::Instance()),
      states(GameStateManager::Instance()) {}

bool PlayerController::Init() {
    if (!ControllerComponent::Init()) {
        return false;
    }
    const std::string section = PlayerSection(playerId);
    SettingsManager* settings = SettingsManager::Instance();
    if (settings->keybinds.count(section) == 0) {
        Debug::Log<PlayerController>("No key bindings for player " + PlayerNumber(playerId) +
                                         " (the settings bind player1 to player4)",
                                     LogLevel::Error);
        return false;
    }
    onKeyPressed = [this](sf::Keyboard::Key key) { OnKeyPressed(key); };
    onKeyReleased = [this](sf::Keyboard::Key key) { OnKeyReleased(key); };
    onKeyHeld = [this](sf::Keyboard::Key key) { OnKeyHeld(key); };
    input->RegisterAction(KeyEvent::Pressed, onKeyPressed);
    input->RegisterAction(KeyEvent::Held, onKeyHeld);
    input->RegisterAction(KeyEvent::Released, onKeyReleased);
    for (const char* action : PlayerAction::kAll) {
        keys[action] = settings->GetKeybind(section, action);
        input->RegisterKey(keys[action]);
    }
    if (playerId == 0) {
        for (const FixedKey& fixed : {kSwitchStateKey, kCloseGameKey}) {
            keys[fixed.name] = fixed.key;
            input->RegisterKey(fixed.key);
        }
        keys[kPause] = settings->pauseKey;
        input->RegisterKey(keys[kPause]);
    }
    return true;
}

void PlayerController::Rebind(const std::string& action, sf::Keyboard::Key key) {
    keys[action] = key;
    // The dispatcher never forgets a key; one watched already needs no second registration.
    if (input->registeredKeys.count(key) == 0) {
        input->RegisterKey(key);
    }
}

bool PlayerController::Playing() const {
    return states->GetCurrentStateName() == Screen::kPlay && !states->playState->paused && !states->playState->Frozen();
}

bool PlayerController::IsKey(const std::string& action, sf::Keyboard::Key key) const {
    const auto bound = keys.find(action);
    return bound != keys.end() && bound->second == key;
}

bool PlayerController::Holds(const std::string& action) const {
    const auto bound = keys.find(action);
    return bound != keys.end() && input->IsHeld(bound->second);
}

void PlayerController::TakeDirectionFromHeldKeys() {
    const auto axis = [this](const char* negative, const char* positive) {
        return (Holds(positive) ? 1.f : 0.f) - (Holds(negative) ? 1.f : 0.f);
    };
    using namespace PlayerAction;
    direction = NormaliseDirection({axis(kLeft, kRight), axis(kUp, kDown)});
}

void PlayerController::OnKeyHeld(sf::Keyboard::Key key) {
    Debug::Log<PlayerController>("Player " + PlayerNumber(playerId) + " held key " + nameByKey.at(key),
                                 LogLevel::Info);
    if (!Playing()) {
        return;
    }
    if (IsKey(PlayerAction::kUp, key)) {
        direction.y = -1.f;
    } else if (IsKey(PlayerAction::kDown, key)) {
        direction.y = 1.f;
    } else if (IsKey(PlayerAction::kLeft, key)) {
        direction.x = -1.f;
    } else if (IsKey(PlayerAction::kRight, key)) {
        direction.x = 1.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::OnKeyReleased(sf::Keyboard::Key key) {
    if (!Playing()) {
        return;
    }
    if (IsKey(PlayerAction::kUp, key) || IsKey(PlayerAction::kDown, key)) {
        direction.y = 0.f;
        direction = NormaliseDirection(direction);
    } else if (IsKey(PlayerAction::kLeft, key) || IsKey(PlayerAction::kRight, key)) {
        direction.x = 0.f;
        direction = NormaliseDirection(direction);
    }
}

void PlayerController::OnKeyPressed(sf::Keyboard::Key key) {
    const std::string state = states->GetCurrentStateName();
    // Escape quits from the menu and from play. On the options screen it is
    // the screen's (it cancels a new key or goes back), and the credits go
    // back as the options do.
    if (IsKey(kCloseGameKey.name, key)) {
        if (state == Screen::kCredits) {
            states->SwitchState(Screen::kMainMenu);
        } else if (state != Screen::kOptions) {
            states->Quit();
        }
    }
    if (state == Screen::kMainMenu) {
        if (IsKey(kSwitchStateKey.name, key)) {
            states->SwitchState(Screen::kPlay);
        }
    } else if (state == Screen::kPlay) {
        if (IsKey(kSwitchStateKey.name, key)) {
            states->SwitchState(Screen::kMainMenu);
        } else if (IsKey(kPause, key)) {
            states->playState->TogglePause();
        } else if (IsKey(PlayerAction::kDash, key) && Playing()) {
            Dash();
        } else if (IsKey(PlayerAction::kDeflect, key) && Playing()) {
            Deflect();
        }
    }
}

void PlayerController::Dash() {
    if (Length(direction) != 0.f) {
        rigidBody->AddStepForce(direction * kDashForce);
    }
}

void PlayerController::Deflect() {
    if (!SettingsManager::Instance()->deflect) {
        return;
    }
    const auto deflector = owner->GetComponent<Deflector>();
    if (deflector && deflector->Open()) {
        Debug::Log<PlayerController>("Player " + PlayerNumber(playerId) + " deflects", LogLevel::Info);
    }
}

void PlayerController::Update(float) {
    if (Length(direction) == 0.f) {
        return;
    }
    rigidBody->AddStepForce(direction * moveForce);
    FaceDirection();
}

void PlayerController::FaceDirection() {
    // The angle between the direction and straight up (0, -1).
    const float angle = std::acos(0.f * direction.x - 1.f * direction.y) * kRadiansToDegrees;
    owner->setRotation(direction.x > 0.f ? angle : -angle);
}
