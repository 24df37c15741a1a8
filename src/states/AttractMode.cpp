#include "states/AttractMode.h"

#include <memory>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/SettingsManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpawnerController.h"
#include "gui/GuiManager.h"
#include "gui/TextButton.h"
#include "input/InputManager.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/GameStateManager.h"
#include "states/ScreenNames.h"
#include "states/SettingsEffects.h"

namespace {

// Every skill on show, the best twice.
const std::array<CpuSkill, kMaxPlayers> kDemoSkills = {CpuSkill::Hard, CpuSkill::Normal, CpuSkill::Easy,
                                                       CpuSkill::Hard};
// A round is over for the demo when fewer are left: the last one standing has nobody to play against.
const int kPlayersForARound = 2;
// Over the arena's top edge, across the middle.
const sf::Vector2f kCaptionPosition(660.f, 20.f);
const sf::Vector2f kCaptionSize(600.f, 50.f);
const unsigned int kCaptionTextSize = 22;

bool OnMenu() {
    return GameStateManager::Instance()->GetCurrentStateName() == Screen::kMainMenu;
}

void SetDemo(bool on) {
    for (const auto& player : GameObjectManager::Instance()->players) {
        if (const auto controller = player->GetComponent<PlayerController>()) {
            controller->demo = on;
        }
    }
}

// A watched key down on the keyboard that the last input update did not see:
// it would be dispatched as a press in this frame, perhaps before the
// window's event for it comes.
bool KeyJustPressed() {
    InputManager& input = *InputManager::Instance();
    const KeyboardState keyboard = input.ReadKeyboardInFocus();
    for (const sf::Keyboard::Key key : input.registeredKeys) {
        if (keyboard.IsDown(key) && !input.IsHeld(key)) {
            return true;
        }
    }
    return false;
}

int PlayersLeft() {
    int left = 0;
    for (const auto& player : GameObjectManager::Instance()->players) {
        left += player->active ? 1 : 0;
    }
    return left;
}

}  // namespace

AttractMode::AttractMode(LevelBuilder rebuild) : rebuild(std::move(rebuild)) {}

void AttractMode::Update(float seconds) {
    if (showing) {
        if (!OnMenu() || KeyJustPressed()) {
            End();
        } else if (PlayersLeft() < kPlayersForARound) {
            StartRound();
        }
        return;
    }
    const unsigned int wait = SettingsManager::Instance()->attractAfter;
    idle = OnMenu() ? idle + seconds : 0.f;
    if (wait > 0 && idle >= static_cast<float>(wait)) {
        Begin();
    }
}

bool AttractMode::OnEvent(const sf::Event& event) {
    // A pad's button ends it too, before the pads are read, so that whatever
    // the button does on the menu it does to the menu as it was.
    const bool ends = event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed ||
                      event.type == sf::Event::JoystickButtonPressed;
    const bool wakes = ends || event.type == sf::Event::KeyReleased || event.type == sf::Event::MouseMoved ||
                       event.type == sf::Event::MouseButtonReleased || event.type == sf::Event::MouseWheelScrolled;
    if (wakes) {
        idle = 0.f;
    }
    if (event.type == sf::Event::MouseButtonReleased && swallowRelease) {
        swallowRelease = false;
        return true;
    }
    // No key's change reaches the keys' reader while the demo runs; it reads
    // the keyboard afresh after.
    if (showing && event.type == sf::Event::KeyReleased) {
        return true;
    }
    if (!showing || !ends) {
        return false;
    }
    // The button under a click that ended the demo must not take its release as a press.
    swallowRelease = event.type == sf::Event::MouseButtonPressed;
    End();
    return true;
}

void AttractMode::Begin() {
    idle = 0.f;
    Lend();
    if (GameObjectManager::Instance()->players.size() < kMaxPlayers) {
        rebuilt = true;
        if (!rebuild(kMaxPlayers)) {
            Debug::Log<AttractMode>("The menu's demo cannot build the arena for four players", LogLevel::Error);
            GiveBack();
            return;
        }
    }
    showing = true;
    GameStateManager::Instance()->arenaBehindMenu = true;
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        // The menu's picture gives way to the arena; its music plays on.
        if ((object->tags & ObjectTag::Menu) && !(object->tags & ObjectTag::Level)) {
            object->active = false;
        }
    }
    SetDemo(true);
    // No key is read during the demo: those down as it begins are held, not pressed.
    InputManager::Instance()->TakeHeldKeysAsSeen();
    StartRound();
    auto caption = std::make_shared<TextButton>(kCaptionPosition, kCaptionSize, "Press any key for the menu");
    caption->setTextSize(kCaptionTextSize);
    GuiManager::Instance()->gui->add(caption, "attract caption");
    FitViewToWindow();
    Debug::Log<AttractMode>("The menu's demo begins: four CPU players play behind it", LogLevel::Info);
}

void AttractMode::End() {
    showing = false;
    idle = 0.f;
    SetDemo(false);
    GiveBack();
    if (rebuilt) {
        rebuilt = false;
        if (!rebuild(lentPlayers)) {
            Debug::Log<AttractMode>("The arena cannot be built again after the menu's demo", LogLevel::Error);
        }
    }
    GameStateManager& states = *GameStateManager::Instance();
    states.arenaBehindMenu = false;
    if (OnMenu()) {
        states.Enter(Screen::kMainMenu);
    }
    // The key that ended the demo, still held, is no press on the menu.
    InputManager::Instance()->TakeHeldKeysAsSeen();
    FitViewToWindow();
    Debug::Log<AttractMode>("The menu's demo ends: the menu is back", LogLevel::Info);
}

// As play starts a round: the level's objects from their starts, the bullets
// back in the pool, but none of play's record of it. The music, the menu's
// too, plays on.
void AttractMode::StartRound() const {
    GameObjectManager& objects = *GameObjectManager::Instance();
    for (const auto& object : objects.gameObjects) {
        if (object->tags & ObjectTag::Bullet) {
            object->Reset();
            object->active = false;
        } else if ((object->tags & ObjectTag::Level) && !(object->tags & ObjectTag::Menu)) {
            object->Reset();
        }
    }
    objects.nextBullet = 0;
    for (const auto& object : objects.gameObjects) {
        if (const auto spawner = object->GetComponent<SpawnerController>()) {
            spawner->Restart();
        }
    }
    for (const auto& player : objects.players) {
        if (const auto controller = player->GetComponent<PlayerController>()) {
            controller->ForgetInput();
        }
    }
}

void AttractMode::Lend() {
    SettingsManager& settings = *SettingsManager::Instance();
    lentDevices = settings.devices;
    lentSkills = settings.cpuSkills;
    lentPlayers = settings.players;
    settings.devices.fill(PlayerDevice::Cpu());
    settings.cpuSkills = kDemoSkills;
    settings.players = kMaxPlayers;
}

void AttractMode::GiveBack() {
    SettingsManager& settings = *SettingsManager::Instance();
    settings.devices = lentDevices;
    settings.cpuSkills = lentSkills;
    settings.players = lentPlayers;
}
