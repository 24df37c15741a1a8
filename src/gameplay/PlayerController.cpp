#include "gameplay/PlayerController.h"

#include <cmath>

#include "core/Angles.h"
#include "core/CpuSkill.h"
#include "core/PlayerDevice.h"
#include "core/Debug.h"
#include "core/KeyNames.h"
#include "core/SettingsManager.h"
#include "gameplay/Deflector.h"
#include "gameplay/Direction.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"
// Up to the screens: player 1's fixed keys start, leave, pause and quit play.
#include "states/GameStateManager.h"

namespace {

const char* const kActions[] = {"up", "left", "down", "right", "deflect", "dash"};
// In the order a held or let-go key is matched, for a key bound to two of them.
const char* const kDirections[] = {"up", "down", "left", "right"};
const char* const kSwitchState = "switch state";
const char* const kCloseGame = "close game";
const char* const kPause = "pause";
const char* const kPlayState = "PlayState";
const char* const kMainMenuState = "MainMenuState";
const char* const kOptionsState = "OptionsState";
const char* const kCreditsState = "CreditsState";
const float kDashForce = 20000.f;
// Each player's pilot draws its own numbers, the same in every run.
const std::uint32_t kPilotSeed = 7919;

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
    for (const char* action : kActions) {
        keys[action] = settings->GetKeybind(section, action);
        input->RegisterKey(keys[action]);
    }
    TakeDeviceFromSettings();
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
    return states->GetCurrentStateName() == kPlayState && !states->playState->paused && !states->playState->Frozen();
}

bool PlayerController::IsKey(const std::string& action, sf::Keyboard::Key key) const {
    const auto bound = keys.find(action);
    return bound != keys.end() && bound->second == key;
}

bool PlayerController::Holds(const std::string& action) const {
    const auto bound = keys.find(action);
    return !pilot && bound != keys.end() && input->IsHeld(bound->second);
}

bool PlayerController::OwnKey(const std::string& action, sf::Keyboard::Key key) const {
    return !pilot && IsKey(action, key);
}

void PlayerController::TakeDeviceFromSettings() {
    const SettingsManager& settings = *SettingsManager::Instance();
    if (playerId < 0 || playerId >= SettingsManager::kMaxPlayers ||
        settings.devices[playerId] != PlayerDevice::Cpu) {
        pilot.reset();
        return;
    }
    const CpuSkill skill = settings.cpuSkills[playerId];
    if (!pilot || pilot->skill != skill) {
        pilot = std::make_unique<CpuPilot>(skill, kPilotSeed + static_cast<std::uint32_t>(playerId));
    }
}

void PlayerController::Reset(sf::Vector2f start) {
    ControllerComponent::Reset(start);
    TakeDeviceFromSettings();
    sight.Forget();
    held = CpuPilot::Actions{};
    if (pilot) {
        pilot->Reset();
    }
}

void PlayerController::TakeDirectionFromHeldKeys() {
    const auto axis = [this](const char* negative, const char* positive) {
        return (Holds(positive) ? 1.f : 0.f) - (Holds(negative) ? 1.f : 0.f);
    };
    direction = NormaliseDirection({axis("left", "right"), axis("up", "down")});
}

void PlayerController::OnKeyHeld(sf::Keyboard::Key key) {
    Debug::Log<PlayerController>("Player " + PlayerNumber() + " held key " + nameByKey.at(key),
                                 LogLevel::Info);
    if (!Playing()) {
        return;
    }
    for (const char* action : kDirections) {
        if (OwnKey(action, key)) {
            HoldAction(action);
            return;
        }
    }
}

void PlayerController::OnKeyReleased(sf::Keyboard::Key key) {
    if (!Playing()) {
        return;
    }
    for (const char* action : kDirections) {
        if (OwnKey(action, key)) {
            ReleaseAction(action);
            return;
        }
    }
}

void PlayerController::HoldAction(const std::string& action) {
    if (action == "up") {
        direction.y = -1.f;
    } else if (action == "down") {
        direction.y = 1.f;
    } else if (action == "left") {
        direction.x = -1.f;
    } else if (action == "right") {
        direction.x = 1.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::ReleaseAction(const std::string& action) {
    if (action == "up" || action == "down") {
        direction.y = 0.f;
    } else if (action == "left" || action == "right") {
        direction.x = 0.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::PressAction(const std::string& action) {
    if (action == "dash") {
        Dash();
    } else if (action == "deflect") {
        Deflect();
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
        } else if (OwnKey("dash", key) && Playing()) {
            PressAction("dash");
        } else if (OwnKey("deflect", key) && Playing()) {
            PressAction("deflect");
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
        Debug::Log<PlayerController>("Player " + PlayerNumber() + " deflects", LogLevel::Info);
    }
}

void PlayerController::Steer(float deltaTime) {
    const CpuPilot::Actions now = pilot->Decide(sight.Look(*owner, playerId), deltaTime);
    using Held = bool CpuPilot::Actions::*;
    const std::pair<const char*, Held> directions[] = {
        {"up", &CpuPilot::Actions::up}, {"down", &CpuPilot::Actions::down},
        {"left", &CpuPilot::Actions::left}, {"right", &CpuPilot::Actions::right}};
    // Let go first: turning from up to down must not end with the axis at 0.
    for (const auto& [action, member] : directions) {
        if (held.*member && !(now.*member)) {
            ReleaseAction(action);
        }
    }
    for (const auto& [action, member] : directions) {
        if (now.*member) {
            HoldAction(action);
        }
    }
    if (now.dash) {
        PressAction("dash");
    }
    if (now.deflect) {
        PressAction("deflect");
    }
    held = now;
}

void PlayerController::Update(float deltaTime) {
    if (pilot && Playing()) {
        Steer(deltaTime);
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
