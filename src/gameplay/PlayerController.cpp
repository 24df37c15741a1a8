/*
 * Turns keys, a game pad or a CPU pilot into a direction, dashes and deflects for one player, and
 * pushes the owner's body accordingly. The settings say which source counts, and the handlers of
 * the others then stand back. With the fixed step on, Steer receives one input per tick and the
 * key callbacks do nothing but log; without it, the callbacks change the direction as keys arrive.
 * All sources write the same `direction`, which Update turns into force and facing. Init must
 * succeed first, as it fills the key map and registers the callbacks.
 */
#include "gameplay/PlayerController.h"

#include <cmath>

#include "core/Angles.h"
#include "core/CpuSkill.h"
#include "core/Debug.h"
#include "core/FixedKeys.h"
#include "core/FixedStep.h"
#include "core/KeyNames.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gameplay/Deflector.h"
#include "gameplay/Direction.h"
#include "input/DeadZone.h"
#include "input/GamePads.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"

namespace {

const float kDashForce = 20000.f;
// Each player's pilot draws its own numbers, the same in every run.
const std::uint32_t kPilotSeed = 7919;

float Length(sf::Vector2f v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

std::function<bool()> PlayerController::playRuns;

PlayerController::PlayerController(std::shared_ptr<GameObject> owner, int playerId, float speed)
    : ControllerComponent(std::move(owner), speed, {0.f, 0.f}),
      playerId(playerId),
      input(InputManager::Instance()) {}

bool PlayerController::Init() {
    if (!ControllerComponent::Init()) {
        return false;
    }
    const std::string section = PlayerSection(playerId);
    SettingsManager* settings = SettingsManager::Instance();
    // Checked before this class registers its callbacks, so a player without bindings leaves none
    // behind.
    if (settings->keybinds.count(section) == 0) {
        Debug::Log<PlayerController>("No key bindings for player " + PlayerNumber(playerId) +
                                         " (the settings bind player1 to player4)",
                                     LogLevel::Error);
        return false;
    }
    // These lambdas capture `this`, so they must not be called after the controller is gone.
    onKeyPressed = [this](sf::Keyboard::Key key) { OnKeyPressed(key); };
    onKeyReleased = [this](sf::Keyboard::Key key) { OnKeyReleased(key); };
    onKeyHeld = [this](sf::Keyboard::Key key) { OnKeyHeld(key); };
    input->RegisterAction(KeyEvent::Pressed, onKeyPressed);
    input->RegisterAction(KeyEvent::Held, onKeyHeld);
    input->RegisterAction(KeyEvent::Released, onKeyReleased);
    GamePads::Instance()->RegisterPress([this](int pad, PadButton button) { OnPadPressed(pad, button); });
    for (const char* action : PlayerAction::kAll) {
        keys[action] = settings->GetKeybind(section, action);
        input->RegisterKey(keys[action]);
    }
    TakeDeviceFromSettings();
    // The fixed keys belong to no single player, so only the first player's controller registers
    // them.
    if (playerId == 0) {
        for (const sf::Keyboard::Key fixed : {kSwitchStateKey.key, kCloseGameKey.key, settings->pauseKey}) {
            input->RegisterKey(fixed);
        }
    }
    return true;
}

void PlayerController::Rebind(const std::string& action, sf::Keyboard::Key key) {
    // The old key stays registered, but IsKey compares with this map, so it stops working for the
    // action at once.
    keys[action] = key;
    // The dispatcher never forgets a key; one watched already needs no second registration.
    if (input->registeredKeys.count(key) == 0) {
        input->RegisterKey(key);
    }
}

bool PlayerController::Playing() const {
    // An unset `playRuns` counts as not playing; it is tested first because calling an empty
    // std::function throws.
    return demo || (playRuns && playRuns());
}

bool PlayerController::IsKey(const std::string& action, sf::Keyboard::Key key) const {
    const auto bound = keys.find(action);
    return bound != keys.end() && bound->second == key;
}

bool PlayerController::Holds(const std::string& action) const {
    const auto bound = keys.find(action);
    // With a pilot no key counts as held, so the keyboard cannot steer a CPU player whose keys are
    // still registered.
    return !pilot && bound != keys.end() && input->IsHeld(bound->second);
}

bool PlayerController::OwnKey(const std::string& action, sf::Keyboard::Key key) const {
    return !pilot && IsKey(action, key);
}

void PlayerController::TakeDeviceFromSettings() {
    const SettingsManager& settings = *SettingsManager::Instance();
    // The range is tested before the index is used. A player outside it, or on another device,
    // loses any pilot.
    if (playerId < 0 || playerId >= kMaxPlayers || !settings.devices[static_cast<std::size_t>(playerId)].IsCpu()) {
        pilot.reset();
        return;
    }
    const CpuSkill skill = settings.cpuSkills[static_cast<std::size_t>(playerId)];
    // A pilot of the same skill is kept along with its state; only a new or changed skill builds
    // another. Player number 2 gets the seed 7919 + 2 = 7921.
    if (!pilot || pilot->skill != skill) {
        pilot = std::make_unique<CpuPilot>(skill, kPilotSeed + static_cast<std::uint32_t>(playerId));
    }
}

void PlayerController::Reset(sf::Vector2f start) {
    ControllerComponent::Reset(start);
    // Comes before the pilot is used below, since this may create it, replace it or drop it.
    TakeDeviceFromSettings();
    movedOff = false;
    if (pilot) {
        sight.Learn();
        pilot->Reset();
    }
}

PlayerInput PlayerController::PilotInput(float seconds) {
    // The arena is looked at only when the pilot is due to look; otherwise it decides from an
    // empty view, but is still told the time that passed.
    const PilotView view = pilot->LooksAfter(seconds) ? sight.Look(*owner, playerId) : PilotView{};
    return pilot->Decide(view, seconds);
}

PlayerInput PlayerController::TickInput(float seconds) {
    // Outside play a CPU player falls through to HeldInput, which is empty because Holds refuses
    // keys while there is a pilot.
    return pilot && Playing() ? PilotInput(seconds) : HeldInput();
}

bool PlayerController::SteeredByTicks() {
    return SettingsManager::Instance()->fixedStep;
}

PlayerInput PlayerController::HeldInput() const {
    PlayerInput input;
    input.Set(PlayerInput::Up, Holds(PlayerAction::kUp));
    input.Set(PlayerInput::Left, Holds(PlayerAction::kLeft));
    input.Set(PlayerInput::Down, Holds(PlayerAction::kDown));
    input.Set(PlayerInput::Right, Holds(PlayerAction::kRight));
    input.Set(PlayerInput::Deflect, Holds(PlayerAction::kDeflect));
    input.Set(PlayerInput::Dash, Holds(PlayerAction::kDash));
    return input;
}

// Opposite actions held together cancel out, so the direction depends on
// what is held alone, not on the order the keys are looked at.
void PlayerController::Steer(PlayerInput input) {
    // A pad steers its player itself, as it moves and its buttons are pressed.
    if (Pad()) {
        // Kept up to date for a pad too, so that after a change back to keys a key already held is
        // not taken for a new press.
        lastInput = input;
        return;
    }
    const auto axis = [&input](PlayerInput::Action negative, PlayerInput::Action positive) {
        return (input.Holds(positive) ? 1.f : 0.f) - (input.Holds(negative) ? 1.f : 0.f);
    };
    // Up is the negative side, as y grows downwards: Up and Right give (1, -1), rescaled to about
    // (0.707, -0.707).
    direction = NormaliseDirection({axis(PlayerInput::Left, PlayerInput::Right), axis(PlayerInput::Up, PlayerInput::Down)});
    if (pilot && !movedOff && direction != sf::Vector2f(0.f, 0.f)) {
        movedOff = true;
        Debug::Log<PlayerController>("Player " + PlayerNumber(playerId) + ", a CPU player, moves off",
                                     LogLevel::Info);
    }
    // True only on the tick an action goes down, so holding Dash through many ticks dashes once.
    const auto pressed = [&](PlayerInput::Action action) { return input.Holds(action) && !lastInput.Holds(action); };
    if (Playing()) {
        // The direction has been set above, so a dash pressed together with a turn goes the new
        // way.
        if (pressed(PlayerInput::Dash)) {
            Dash();
        }
        if (pressed(PlayerInput::Deflect)) {
            Deflect();
        }
    }
    // Recorded even when not playing, so a key pressed during a pause and still held does not fire
    // when play goes on.
    lastInput = input;
}

void PlayerController::ForgetInput() {
    // With nothing remembered, an action still held counts as a new press at the next Steer.
    lastInput = PlayerInput();
    direction = {0.f, 0.f};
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
    // The d-pad wins over the stick, which is read only when the d-pad is centred or its opposite
    // sides cancel out.
    if (dpad != sf::Vector2f(0.f, 0.f)) {
        return NormaliseDirection(dpad);
    }
    return OutsideDeadZone(state.stick);
}

// Rebuilds the whole direction from what is down now, without relying on earlier press or release
// events.
void PlayerController::TakeDirectionFromHeldKeys() {
    if (const auto pad = Pad()) {
        direction = DirectionFromPad(*pad);
        return;
    }
    const auto axis = [this](const char* negative, const char* positive) {
        return (Holds(positive) ? 1.f : 0.f) - (Holds(negative) ? 1.f : 0.f);
    };
    using namespace PlayerAction;
    direction = NormaliseDirection({axis(kLeft, kRight), axis(kUp, kDown)});
}

void PlayerController::OnKeyHeld(sf::Keyboard::Key key) {
    // `at` throws for a key that has no name, so only named keys may be registered.
    Debug::Log<PlayerController>("Player " + PlayerNumber(playerId) + " held key " + nameByKey.at(key),
                                 LogLevel::Info);
    if (!Playing() || SteeredByTicks() || Pad()) {
        return;
    }
    // Each call sets one axis and leaves the other, so a diagonal builds up over two calls: Up
    // gives (0, -1), then Right gives (1, -1), which is rescaled.
    if (OwnKey(PlayerAction::kUp, key)) {
        direction.y = -1.f;
    } else if (OwnKey(PlayerAction::kDown, key)) {
        direction.y = 1.f;
    } else if (OwnKey(PlayerAction::kLeft, key)) {
        direction.x = -1.f;
    } else if (OwnKey(PlayerAction::kRight, key)) {
        direction.x = 1.f;
    }
    direction = NormaliseDirection(direction);
}

void PlayerController::OnKeyReleased(sf::Keyboard::Key key) {
    if (!Playing() || SteeredByTicks() || Pad()) {
        return;
    }
    if (OwnKey(PlayerAction::kUp, key) || OwnKey(PlayerAction::kDown, key)) {
        // Letting go of Up at (0.707, -0.707) leaves (0.707, 0), too short to be rescaled; the
        // next held call for Right sets x back to 1.
        direction.y = 0.f;
        direction = NormaliseDirection(direction);
    } else if (OwnKey(PlayerAction::kLeft, key) || OwnKey(PlayerAction::kRight, key)) {
        direction.x = 0.f;
        direction = NormaliseDirection(direction);
    }
}

void PlayerController::OnKeyPressed(sf::Keyboard::Key key) {
    // With the fixed step on, Steer finds the presses itself; acting here as well would dash twice
    // for one press.
    if (!Playing() || Pad() || SteeredByTicks()) {
        return;
    }
    if (OwnKey(PlayerAction::kDash, key)) {
        Dash();
    } else if (OwnKey(PlayerAction::kDeflect, key)) {
        Deflect();
    }
}

void PlayerController::OnPadPressed(int pad, PadButton button) {
    // Without a pad of their own, Pad() is empty and equals no number, so presses on any pad are
    // ignored.
    if (Pad() != pad || !Playing()) {
        return;
    }
    switch (button) {
        case PadButton::South:
            Dash();
            break;
        case PadButton::East:
        case PadButton::RightShoulder:
            Deflect();
            break;
        default:
            break;
    }
}

void PlayerController::Dash() {
    // A dash needs a direction to push in; standing still, the press does nothing.
    if (Length(direction) == 0.f) {
        return;
    }
    // The dash's force lasts one step; shorter ticks push harder, for the
    // same burst of speed as one step of the length it was tuned at.
    const float force = SettingsManager::Instance()->fixedStep
                            ? kDashForce * (FixedStep::kTunedSeconds / FixedStep::kTickSeconds)
                            : kDashForce;
    rigidBody->AddStepForce(direction * force);
}

void PlayerController::Deflect() {
    if (!SettingsManager::Instance()->deflect) {
        return;
    }
    const auto deflector = owner->GetComponent<Deflector>();
    // Open refuses while the cooldown runs, so only a press that opened the window is logged.
    if (deflector && deflector->Open()) {
        Debug::Log<PlayerController>("Player " + PlayerNumber(playerId) + " deflects", LogLevel::Info);
    }
}

void PlayerController::Update(float deltaTime) {
    if (const auto pad = Pad(); pad && Playing()) {
        direction = DirectionFromPad(*pad);
    }
    // Steered by the ticks, the pilot has chosen already; else it chooses now, as keys are read now.
    if (pilot && Playing() && !SteeredByTicks()) {
        // Done before the force is added below, so the pilot's choice moves the player in this
        // same update.
        Steer(PilotInput(deltaTime));
    }
    // Returning here also keeps the last facing while the player stands still.
    if (Length(direction) == 0.f) {
        return;
    }
    rigidBody->AddStepForce(direction * moveForce);
    FaceDirection();
}

void PlayerController::FaceDirection() {
    // The angle between the direction and straight up (0, -1).
    const float angle = std::acos(0.f * direction.x - 1.f * direction.y) * kRadiansToDegrees;
    // The arc cosine gives 0 to 180 without a side, so x supplies the sign: right (1, 0) turns to
    // 90, left (-1, 0) to -90.
    owner->setRotation(direction.x > 0.f ? angle : -angle);
}
