#include "gameplay/PlayerController.h"

#include <cmath>

#include "core/Angles.h"
#include "core/CpuSkill.h"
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
// Each player's pilot draws its own numbers, the same in every run.
const std::uint32_t kPilotSeed = 7919;
// In the order a held or let-go key is matched, for a key bound to two of them.
const char* const kDirections[] = {PlayerAction::kUp, PlayerAction::kDown, PlayerAction::kLeft,
                                   PlayerAction::kRight};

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
    TakeDeviceFromSettings();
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
    return !pilot && bound != keys.end() && input->IsHeld(bound->second);
}

bool PlayerController::OwnKey(const std::string& action, sf::Keyboard::Key key) const {
    return !pilot && IsKey(action, key);
}

void PlayerController::TakeDeviceFromSettings() {
    const SettingsManager& settings = *SettingsManager::Instance();
    if (playerId < 0 || playerId >= kMaxPlayers || !settings.devices[static_cast<std::size_t>(playerId)].IsCpu()) {
        pilot.reset();
        return;
    }
    const CpuSkill skill = settings.cpuSkills[static_cast<std::size_t>(playerId)];
    if (!pilot || pilot->skill != skill) {
        pilot = std::make_unique<CpuPilot>(skill, kPilotSeed + static_cast<std::uint32_t>(playerId));
    }
}

void PlayerController::Reset(sf::Vector2f start) {
    ControllerComponent::Reset(start);
    TakeDeviceFromSettings();
    held = CpuPilot::Actions{};
    if (pilot) {
        sight.Learn();
        pilot->Reset();
    }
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
    if (action == PlayerAction::kUp) {
        direction.y = -1.f;
    } else if (action == PlayerAction::kDown) {
        direction.y = 1.f;
    } else if (action == PlayerAction::kLeft) {
        direction.x = -1.f;
    } else if (action == PlayerAction::kRight) {
        direction.x = 1.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::ReleaseAction(const std::string& action) {
    if (action == PlayerAction::kUp || action == PlayerAction::kDown) {
        direction.y = 0.f;
    } else if (action == PlayerAction::kLeft || action == PlayerAction::kRight) {
        direction.x = 0.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::PressAction(const std::string& action) {
    if (action == PlayerAction::kDash) {
        Dash();
    } else if (action == PlayerAction::kDeflect) {
        Deflect();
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
        } else if (OwnKey(PlayerAction::kDash, key) && Playing()) {
            PressAction(PlayerAction::kDash);
        } else if (OwnKey(PlayerAction::kDeflect, key) && Playing()) {
            PressAction(PlayerAction::kDeflect);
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

void PlayerController::Steer(float deltaTime) {
    const PilotView view = pilot->LooksAfter(deltaTime) ? sight.Look(*owner, playerId) : PilotView{};
    const CpuPilot::Actions now = pilot->Decide(view, deltaTime);
    using Held = bool CpuPilot::Actions::*;
    const std::pair<const char*, Held> directions[] = {{PlayerAction::kUp, &CpuPilot::Actions::up},
                                                       {PlayerAction::kDown, &CpuPilot::Actions::down},
                                                       {PlayerAction::kLeft, &CpuPilot::Actions::left},
                                                       {PlayerAction::kRight, &CpuPilot::Actions::right}};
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
        PressAction(PlayerAction::kDash);
    }
    if (now.deflect) {
        PressAction(PlayerAction::kDeflect);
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
