#include "gameplay/PlayerController.h"

#include <cmath>

#include "core/Angles.h"
#include "core/Debug.h"
#include "core/KeyNames.h"
#include "core/SettingsManager.h"
#include "gameplay/Deflector.h"
#include "gameplay/Direction.h"
#include "input/DeadZone.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"
// Up to the screens: player 1's fixed keys start, leave, pause and quit play.
#include "states/GameStateManager.h"

namespace {

const char* const kActions[] = {"up", "left", "down", "right", "deflect", "dash"};
const char* const kSwitchState = "switch state";
const char* const kCloseGame = "close game";
const char* const kPause = "pause";
const char* const kPlayState = "PlayState";
const char* const kMainMenuState = "MainMenuState";
const char* const kOptionsState = "OptionsState";
const char* const kCreditsState = "CreditsState";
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

std::string PlayerController::PlayerNumber() const {
    // Widened first: a map's largest PlayerID must not overflow.
    return std::to_string(static_cast<long long>(playerId) + 1);
}

std::string PlayerController::SettingsSection() const {
    return "player" + PlayerNumber();
}

bool PlayerController::Init() {
    if (!ControllerComponent::Init()) {
        return false;
    }
    const std::string section = SettingsSection();
    SettingsManager* settings = SettingsManager::Instance();
    if (settings->keybinds.count(section) == 0) {
        Debug::Log<PlayerController>("No key bindings for player " + PlayerNumber() +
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
    GamePads::Instance()->RegisterPress([this](int pad, PadButton button) { OnPadPressed(pad, button); });
    for (const char* action : kActions) {
        keys[action] = settings->GetKeybind(section, action);
        input->RegisterKey(keys[action]);
    }
    if (playerId == 0) {
        keys[kSwitchState] = sf::Keyboard::Space;
        input->RegisterKey(keys[kSwitchState]);
        keys[kCloseGame] = sf::Keyboard::Escape;
        input->RegisterKey(keys[kCloseGame]);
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
    return states->GetCurrentStateName() == kPlayState && !states->playState->Halted() && !states->playState->Frozen();
}

bool PlayerController::IsKey(const std::string& action, sf::Keyboard::Key key) const {
    const auto bound = keys.find(action);
    return bound != keys.end() && bound->second == key;
}

bool PlayerController::Holds(const std::string& action) const {
    const auto bound = keys.find(action);
    return bound != keys.end() && input->IsHeld(bound->second);
}

std::optional<int> PlayerController::Pad() const {
    const auto& devices = SettingsManager::Instance()->devices;
    if (playerId < 0 || playerId >= static_cast<int>(devices.size())) {
        return std::nullopt;
    }
    return devices[static_cast<std::size_t>(playerId)].PadIndex();
}

sf::Vector2f PlayerController::DirectionFromPad(int pad) const {
    const PadState state = GamePads::Instance()->State(pad);
    const auto axis = [&state](PadButton negative, PadButton positive) {
        return (state.IsDown(positive) ? 1.f : 0.f) - (state.IsDown(negative) ? 1.f : 0.f);
    };
    const sf::Vector2f dpad(axis(PadButton::Left, PadButton::Right), axis(PadButton::Up, PadButton::Down));
    if (dpad != sf::Vector2f(0.f, 0.f)) {
        return NormaliseDirection(dpad);
    }
    return OutsideDeadZone(state.stick);
}

void PlayerController::TakeDirectionFromHeldKeys() {
    if (const auto pad = Pad()) {
        direction = DirectionFromPad(*pad);
        return;
    }
    const auto axis = [this](const char* negative, const char* positive) {
        return (Holds(positive) ? 1.f : 0.f) - (Holds(negative) ? 1.f : 0.f);
    };
    direction = NormaliseDirection({axis("left", "right"), axis("up", "down")});
}

void PlayerController::OnKeyHeld(sf::Keyboard::Key key) {
    Debug::Log<PlayerController>("Player " + PlayerNumber() + " held key " + nameByKey.at(key),
                                 LogLevel::Info);
    if (!Playing() || Pad()) {
        return;
    }
    if (IsKey("up", key)) {
        direction.y = -1.f;
    } else if (IsKey("down", key)) {
        direction.y = 1.f;
    } else if (IsKey("left", key)) {
        direction.x = -1.f;
    } else if (IsKey("right", key)) {
        direction.x = 1.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::OnKeyReleased(sf::Keyboard::Key key) {
    if (!Playing() || Pad()) {
        return;
    }
    if (IsKey("up", key) || IsKey("down", key)) {
        direction.y = 0.f;
        direction = NormaliseDirection(direction);
    } else if (IsKey("left", key) || IsKey("right", key)) {
        direction.x = 0.f;
        direction = NormaliseDirection(direction);
    }
}

void PlayerController::OnKeyPressed(sf::Keyboard::Key key) {
    const std::string state = states->GetCurrentStateName();
    // Escape quits from the menu and from play. On the options screen it is
    // the screen's (it cancels a new key or goes back), and the credits go
    // back as the options do.
    if (IsKey(kCloseGame, key)) {
        if (state == kCreditsState) {
            states->SwitchState(kMainMenuState);
        } else if (state != kOptionsState) {
            states->Quit();
        }
    }
    if (state == kMainMenuState) {
        if (IsKey(kSwitchState, key)) {
            states->SwitchState(kPlayState);
        }
    } else if (state == kPlayState) {
        if (IsKey(kSwitchState, key)) {
            states->SwitchState(kMainMenuState);
        } else if (IsKey(kPause, key)) {
            states->playState->TogglePause();
        } else if (IsKey("dash", key) && Playing() && !Pad()) {
            Dash();
        } else if (IsKey("deflect", key) && Playing() && !Pad()) {
            Deflect();
        }
    }
}

// Only in play: the screens read the pads themselves.
void PlayerController::OnPadPressed(int pad, PadButton button) {
    if (Pad() != pad || states->GetCurrentStateName() != kPlayState) {
        return;
    }
    switch (button) {
        case PadButton::Start:
            states->playState->TogglePause();
            break;
        case PadButton::Back:
            states->SwitchState(kMainMenuState);
            break;
        case PadButton::South:
            if (Playing()) {
                Dash();
            }
            break;
        case PadButton::East:
        case PadButton::RightShoulder:
            if (Playing()) {
                Deflect();
            }
            break;
        default:
            break;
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
        Debug::Log<PlayerController>("Player " + PlayerNumber() + " deflects", LogLevel::Info);
    }
}

void PlayerController::Update(float) {
    if (const auto pad = Pad(); pad && Playing()) {
        direction = DirectionFromPad(*pad);
    }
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
