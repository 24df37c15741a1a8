/*
 * Builds the options screen and carries out what its widgets ask for. The free functions read and
 * write the settings manager and are handed to the rows as callbacks: a press stores a value,
 * applies it and then writes the row's text again from what was stored. The state itself keeps
 * what must last beyond one press: the keys seen in the last frame, the notices and the countdown
 * that turns scaling back on. Update drives both that countdown and the key grid, and Leave is the
 * shared way out for the grid and the Back button.
 */
#include "states/OptionsState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioComponent.h"
#include "core/Debug.h"
#include "core/PlayArea.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gui/Backdrop.h"
#include "gui/GuiManager.h"
#include "gui/TextButton.h"
#include "gui/TextWrap.h"
#include "input/InputManager.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/BindingGrid.h"
#include "states/GameStateManager.h"
#include "states/MenuButton.h"
#include "states/ScreenNames.h"
#include "states/SettingsEffects.h"

namespace {

const int kMinPlayers = 1;
const int kVolumeStep = 10;
// Laid out on the 1920 x 1080 field, like the menu.
const sf::Vector2f kTitlePosition(710.f, 40.f);
const sf::Vector2f kTitleSize(500.f, 70.f);
const sf::Vector2f kGridPosition(265.f, 140.f);
const float kRowLeft = 560.f;
const float kPlayersRow = 620.f;
const float kVolumeRow = 700.f;
const float kOutlinesRow = 780.f;
const float kScalingRow = 860.f;
const sf::Vector2f kRowLabelSize(600.f, 60.f);
const sf::Vector2f kStepperSize(60.f, 60.f);
const float kStepperGap = 10.f;
// As wide as a whole stepper row, 600 + 2 * (60 + 10) = 740, so toggles and steppers end at the
// same right edge, 1300.
const sf::Vector2f kToggleSize(kRowLabelSize.x + 2 * (kStepperSize.x + kStepperGap), kRowLabelSize.y);
const sf::Vector2f kBackPosition(863.f, 950.f);
// Right of the player count, below the key grid it checks.
const sf::Vector2f kKeyTestPosition(1380.f, 620.f);
const sf::Vector2f kKeyTestSize(260.f, 60.f);
// Left of Back, below the rows: room for five short lines, a file's path among them.
const sf::Vector2f kNoticePosition(30.f, 930.f);
const sf::Vector2f kNoticeSize(810.f, 140.f);
const unsigned int kNoticeTextSize = 20;
// A count of characters that has to change along with the box width and the text size: 66 in a box
// 810 wide leaves about 12.3 units each, as 52 does in the revert notice's 640.
const std::size_t kNoticeLineLength = 66;
// Over the menu picture, whose title and controls would read through the grid
// and the rows; the picture stays faintly in view.
const sf::Color kVeil(8, 10, 18, 225);
// Right of Back, clear of the save notice on its left.
const sf::Vector2f kRevertNoticePosition(1077.f, 920.f);
const sf::Vector2f kRevertNoticeSize(640.f, 150.f);
const std::size_t kRevertNoticeLineLength = 52;
const sf::Vector2f kKeepPosition(1730.f, 965.f);
const sf::Vector2f kKeepSize(160.f, 60.f);

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

std::string PlayersText() {
    const unsigned int wanted = SettingsManager::Instance()->players;
    const std::string shown = "Players: " + std::to_string(wanted);
    // The level holds only the players it was built with at start-up: a round
    // can leave some of them out, but more take part only after a restart.
    const std::size_t built = GameObjectManager::Instance()->players.size();
    // With 2 players built, a wanted 3 reads "Players: 3 (2 until a restart)", while a wanted 1
    // reads "Players: 1 (from the next round)".
    if (wanted > built) {
        return shown + " (" + std::to_string(built) + " until a restart)";
    }
    return shown + " (from the next round)";
}

std::string VolumeText() {
    return "Music volume: " + std::to_string(SettingsManager::Instance()->volume);
}

std::string OutlinesText() {
    return "Collider outlines: " + OnOff(SettingsManager::Instance()->outlines);
}

std::string ScalingText() {
    return "Fit the arena to the window: " + OnOff(SettingsManager::Instance()->scale);
}

// The count stays signed until it is clamped: a step down from 1 asks for 0 and gets 1, and a
// number below zero cannot wrap round to a huge unsigned one.
void SetPlayers(int wanted) {
    SettingsManager* settings = SettingsManager::Instance();
    settings->SetPlayers(static_cast<unsigned int>(std::clamp(wanted, kMinPlayers, kMaxPlayers)));
    ApplySettings();
}

void SetVolume(int wanted) {
    SettingsManager* settings = SettingsManager::Instance();
    // A step past either end lands on the end itself. From 5, a step down asks for -5 and gets
    // kMinVolume, so a volume that is no multiple of 10 can still reach both limits.
    const int level = std::clamp(wanted, static_cast<int>(AudioComponent::kMinVolume),
                                 static_cast<int>(AudioComponent::kMaxVolume));
    settings->SetVolume(static_cast<unsigned int>(level));
    ApplySettings();
}

void ToggleOutlines() {
    SettingsManager* settings = SettingsManager::Instance();
    settings->SetOutlines(!settings->outlines);
    ApplySettings();
}

void SetScaling(bool on) {
    SettingsManager::Instance()->SetScale(on);
    ApplySettings();
}

sf::Vector2u WindowSize() {
    const sf::RenderWindow* window = GuiManager::Instance()->window;
    // Without a window the field's own size stands in, so callers need no null check.
    return window ? window->getSize() : sf::Vector2u(kPlayArea);
}

// A row of a label and two buttons that step its value down and up.
void AddStepper(float top, const std::string& name, std::function<std::string()> text,
                std::function<int()> current, std::function<void(int)> set, int step) {
    auto& gui = GuiManager::Instance()->gui;
    auto label = std::make_shared<TextButton>(sf::Vector2f(kRowLeft, top), kRowLabelSize, text());
    // The label is written from text() and not from the number asked for, so a clamped step shows
    // what was really stored. Sharing the label with both buttons makes no ownership cycle, as the
    // label holds neither of them.
    const auto change = [label, text, current, set](int by) {
        set(current() + by);
        label->setText(text());
    };
    // The minus button starts at 560 + 600 + 10 = 1170 and the plus button at 1170 + 60 + 10 =
    // 1240.
    const float stepperLeft = kRowLeft + kRowLabelSize.x + kStepperGap;
    auto down = std::make_shared<TextButton>(sf::Vector2f(stepperLeft, top), kStepperSize, "-");
    down->onPress([change, step] { change(-step); });
    auto up = std::make_shared<TextButton>(sf::Vector2f(stepperLeft + kStepperSize.x + kStepperGap, top),
                                           kStepperSize, "+");
    up->onPress([change, step] { change(step); });
    gui->add(label, name);
    gui->add(down, name + " down");
    gui->add(up, name + " up");
}

std::shared_ptr<TextButton> AddToggle(float top, const std::string& name, std::function<std::string()> text,
                                      std::function<void()> flip) {
    auto toggle = std::make_shared<TextButton>(sf::Vector2f(kRowLeft, top), kToggleSize, text());
    // The toggle holds the callback that uses this pointer. A shared pointer captured there would
    // make the toggle own itself, and it would never be freed.
    TextButton* shown = toggle.get();
    toggle->onPress([shown, text, flip] {
        flip();
        shown->setText(text());
    });
    GuiManager::Instance()->gui->add(toggle, name);
    return toggle;
}

}  // namespace

bool OptionsState::Init() {
    // The music plays on; the menu picture goes, as its painted key chart would
    // contradict the keys changed here.
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        object->active = object->GetComponent<AudioComponent>() != nullptr;
    }
    auto& gui = GuiManager::Instance()->gui;
    gui->removeAllWidgets();
    gui->add(std::make_shared<Backdrop>(kVeil));
    gui->add(std::make_shared<TextButton>(kTitlePosition, kTitleSize, "Options"));
    // The grid, like the buttons below, calls back into this state through a plain pointer, so the
    // state must live for as long as they can be used.
    grid = std::make_shared<BindingGrid>(kGridPosition, [this] { Leave(); });
    gui->add(grid, "keys");
    // The widgets were removed above, so a pointer kept from before would name a box no longer in
    // the GUI: ShowNotice would write to it without adding it again, and Update would go on with
    // its countdown.
    notice.reset();
    revertNotice.reset();
    keepButton.reset();
    saveFailed = false;
    // Keys already down when the screen opens are not new presses.
    lastKeyboard = InputManager::Instance()->ReadKeyboardInFocus();
    AddPlayerCount();
    AddVolume();
    AddToggles();
    AddBack();
    AddKeyTest();
    const SettingsFile& file = SettingsManager::Instance()->file;
    // Leave does not stop for a read-only file, so the player is told on arrival.
    if (file.ReadOnly()) {
        ShowNotice("The settings file " + file.AbsolutePath() + " is read-only: changes made here last until the "
                   "game ends");
    }
    return true;
}

void OptionsState::Leave() {
    // A countdown still running means that scaling off was not confirmed. It is undone before the
    // save below, which would otherwise store it.
    if (revertNotice) {
        RevertScaling();
    }
    SettingsManager* settings = SettingsManager::Instance();
    // The first failed save sets saveFailed and stays on the screen. On the next call the
    // condition ends at !saveFailed, so no second save is tried here and the screen is left.
    if (!saveFailed && !settings->SaveChanges() && !settings->file.ReadOnly()) {
        saveFailed = true;
        ShowNotice(settings->file.Problem() + ". Back again leaves; the game tries once more as it ends.");
        return;
    }
    // The screen reads the keyboard after the frame's input: an Escape it saw
    // first must not also count as the menu's Escape, which quits.
    InputManager::Instance()->TakeHeldKeysAsSeen();
    GameStateManager::Instance()->SwitchState(Screen::kMainMenu);
}

void OptionsState::ShowNotice(const std::string& text) {
    // The box is made on first use and then kept, so a later notice replaces the text instead of
    // putting a second box over the first.
    if (!notice) {
        notice = std::make_shared<TextButton>(kNoticePosition, kNoticeSize, "");
        notice->setTextSize(kNoticeTextSize);
        GuiManager::Instance()->gui->add(notice, "save notice");
    }
    notice->setText(WrapText(text, kNoticeLineLength));
}

void OptionsState::Update(float deltaTime) {
    if (revertNotice) {
        revertSecondsLeft -= deltaTime;
        if (revertSecondsLeft <= 0.f) {
            // This clears revertNotice, so the text may be written only in the other branch, where
            // the countdown still runs.
            RevertScaling();
        } else {
            revertNotice->setText(ScalingRevertText());
        }
    }
    const KeyboardState keyboard = InputManager::Instance()->ReadKeyboardInFocus();
    // From Unknown, every key the game cannot name, which the grid refuses saying so.
    for (int code = sf::Keyboard::Unknown; code < sf::Keyboard::KeyCount; ++code) {
        const auto key = static_cast<sf::Keyboard::Key>(code);
        // The grid may leave the screen (Escape); the rest of the keys wait for another visit.
        if (keyboard.IsDown(key) && !lastKeyboard.IsDown(key) && this == GameStateManager::Instance()->currentState.get()) {
            grid->PressKey(key);
        }
    }
    // Stored after the loop, so a key held over many frames reaches the grid once, in the frame it
    // went down.
    lastKeyboard = keyboard;
}

void OptionsState::AddPlayerCount() {
    AddStepper(
        kPlayersRow, "players", PlayersText, [] { return static_cast<int>(SettingsManager::Instance()->players); },
        SetPlayers, 1);
}

void OptionsState::AddVolume() {
    AddStepper(
        kVolumeRow, "volume", VolumeText, [] { return static_cast<int>(SettingsManager::Instance()->volume); },
        SetVolume, kVolumeStep);
}

void OptionsState::AddToggles() {
    AddToggle(kOutlinesRow, "outlines", OutlinesText, ToggleOutlines);
    // This toggle is kept, unlike the one for outlines, because RevertScaling has to change its
    // text without a press on it.
    scalingToggle = AddToggle(kScalingRow, "scaling", ScalingText, [this] { FlipScaling(); });
}

void OptionsState::FlipScaling() {
    const bool on = !SettingsManager::Instance()->scale;
    SetScaling(on);
    // Only turning scaling off in a window that cannot hold the arena needs confirming; 1280 x
    // 720, say, is too small for the 1920 x 1080 field. Pressing the toggle again during the
    // countdown turns scaling on and takes the second branch, so OfferScalingRevert does not meet
    // an old notice.
    if (!on && !GuiManager::HoldsPlayArea(WindowSize())) {
        OfferScalingRevert();
    } else if (revertNotice) {
        DropScalingRevert();
    }
}

void OptionsState::OfferScalingRevert() {
    const sf::Vector2u size = WindowSize();
    Debug::Log<OptionsState>("Fitting the arena turned off in a window of " + std::to_string(size.x) + " x " +
                                 std::to_string(size.y) + ", smaller than the arena: it comes back on unless kept",
                             LogLevel::Info);
    // Set before the box is made, as ScalingRevertText reads it: the first text would otherwise
    // show the time left over from an earlier countdown.
    revertSecondsLeft = kScalingRevertSeconds;
    auto& gui = GuiManager::Instance()->gui;
    revertNotice = std::make_shared<TextButton>(kRevertNoticePosition, kRevertNoticeSize, ScalingRevertText());
    revertNotice->setTextSize(kNoticeTextSize);
    gui->add(revertNotice, "scaling notice");
    keepButton = std::make_shared<TextButton>(kKeepPosition, kKeepSize, "Keep");
    keepButton->onPress([this] { KeepScalingOff(); });
    gui->add(keepButton, "keep scaling");
}

std::string OptionsState::ScalingRevertText() const {
    const sf::Vector2u size = WindowSize();
    // Rounded up, so 9.2 seconds left reads 10 and 0.4 reads 1. The text does not show 0 while the
    // countdown runs, as Update reverts at zero.
    const int seconds = static_cast<int>(std::ceil(revertSecondsLeft));
    return WrapText("Without fitting, this " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                        " window shows only the top-left part of the arena. Fitting comes back on in " +
                        std::to_string(seconds) + " s unless you keep it off.",
                    kRevertNoticeLineLength);
}

void OptionsState::KeepScalingOff() {
    Debug::Log<OptionsState>("Fitting the arena kept off", LogLevel::Info);
    // Scaling is already off in the settings, so keeping it takes no more than ending the
    // countdown; with revertNotice gone, Leave no longer undoes it.
    DropScalingRevert();
}

void OptionsState::DropScalingRevert() {
    auto& gui = GuiManager::Instance()->gui;
    gui->remove(revertNotice);
    gui->remove(keepButton);
    // The pointers are cleared together with the widgets, because Update, Leave and FlipScaling
    // take a set revertNotice to mean that the countdown is running.
    revertNotice.reset();
    keepButton.reset();
}

void OptionsState::RevertScaling() {
    DropScalingRevert();
    Debug::Log<OptionsState>("Fitting the arena back on: turning it off was not kept", LogLevel::Info);
    // Sets the value outright instead of going through FlipScaling, so the outcome is on whatever
    // the setting was.
    SetScaling(true);
    // The change did not come from a press on the toggle, whose own callback would have written
    // this text.
    scalingToggle->setText(ScalingText());
}

void OptionsState::AddKeyTest() {
    auto button = std::make_shared<TextButton>(kKeyTestPosition, kKeyTestSize, "Test keys");
    button->onPress([] { GameStateManager::Instance()->SwitchState(Screen::kKeyTest); });
    GuiManager::Instance()->gui->add(button, "test keys");
}

void OptionsState::AddBack() {
    GuiManager::Instance()->gui->add(MakeMenuButton("backTexture", kBackPosition, [this] { Leave(); }), "back");
}
