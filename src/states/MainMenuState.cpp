#include "states/MainMenuState.h"

#include <SFML/Graphics/Color.hpp>
#include <functional>
#include <memory>
#include <string>

#include "assets/AssetManager.h"
#include "core/KeyNames.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "gui/TextButton.h"
#include "gui/TextWrap.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/ArenaChooser.h"
#include "states/ControlsPanel.h"
#include "states/GameStateManager.h"
#include "states/MenuButton.h"
#include "states/RoundResults.h"
#include "states/ScreenNames.h"
#include "world/ArenaList.h"

namespace {

// Laid out for the 1920 x 1080 field the menu picture fills: a left edge of
// 863 centres the buttons on x = 960.
const float kButtonLeft = 863.f;
const float kPlayTop = 450.f;
const float kQuitTop = 850.f;
const float kOptionsTop = 650.f;
// The credits button keeps to the bottom-right corner, clear of the middle column.
const sf::Vector2f kCreditsPosition(1686.f, 944.f);
// Below Quit, between the painted controls and Credits.
const sf::Vector2f kClashNoticePosition(810.f, 960.f);
const sf::Vector2f kClashNoticeSize(860.f, 90.f);
const unsigned int kClashNoticeTextSize = 22;
const std::size_t kClashNoticeLineLength = 66;
// Under the results panel, at its left edge.
const sf::Vector2f kWatchReplayPosition(RoundResults::kPanelLeft, 380.f);
const sf::Vector2f kWatchReplaySize(260.f, 60.f);
// Above the play button, across the middle column.
const sf::Vector2f kNoticePosition(660.f, 370.f);
const sf::Vector2f kNoticeSize(600.f, 50.f);

std::shared_ptr<ImageButton> MakeButton(const std::string& textureName, float top, std::function<void()> onPress) {
    return MakeMenuButton(textureName, {kButtonLeft, top}, std::move(onPress));
}

// The handlers look the manager up when they run and capture nothing. Play
// removes every widget, this button included, from inside its own handler;
// the GUI keeps the button alive until the handler returns.
void StartPlay() {
    GameStateManager::Instance()->SwitchState(Screen::kPlay);
}

void Quit() {
    GameStateManager::Instance()->Quit();
}

void OpenOptions() {
    GameStateManager::Instance()->SwitchState(Screen::kOptions);
}

void OpenCredits() {
    GameStateManager::Instance()->SwitchState(Screen::kCredits);
}

void WatchReplay() {
    // A copy: watching enters play, which takes this screen down.
    const auto watch = GameStateManager::Instance()->mainMenuState->watchReplay;
    if (watch) {
        watch();
    }
}

void OfferReplay(Gui& gui) {
    if (!GameStateManager::Instance()->mainMenuState->watchReplay) {
        return;
    }
    auto button = std::make_shared<TextButton>(kWatchReplayPosition, kWatchReplaySize, "Watch replay");
    button->onPress(WatchReplay);
    gui.add(button, "watch replay");
}

// The result of the last round that ended with every player out, or of the
// last match decided, until the next one starts, with its replay offered.
void ShowLastResult(Gui& gui) {
    const PlayState& play = *GameStateManager::Instance()->playState;
    const auto font = AssetManager::Instance()->font;
    const bool takedowns = SettingsManager::Instance()->deflect;
    if (const Match* match = play.FinishedMatch()) {
        gui.add(std::make_shared<RoundResults>(*match, font, takedowns), "");
        OfferReplay(gui);
    } else if (play.ShowsRoundResult()) {
        gui.add(std::make_shared<RoundResults>(play.round, font, takedowns, play.soloBest), "");
        OfferReplay(gui);
    }
}

void ShowNotice(Gui& gui) {
    const std::string& notice = GameStateManager::Instance()->mainMenuState->notice;
    if (notice.empty()) {
        return;
    }
    auto label = std::make_shared<TextButton>(kNoticePosition, kNoticeSize, notice);
    label->setTextSize(kClashNoticeTextSize);
    gui.add(label, "replay notice");
}

std::string Described(const SettingsManager::Binding& binding) {
    return "player " + PlayerNumber(binding.player) + "'s " + binding.action;
}

// Two actions on one key, which only the settings file can do, stay in sight
// until the options screen parts them.
void ShowKeyClashes(Gui& gui) {
    const auto clashes = SettingsManager::Instance()->KeyClashes();
    if (clashes.empty()) {
        return;
    }
    const auto& clash = clashes.front();
    std::string text = nameByKey.at(clash.key) + " is both " + Described(clash.first) + " and " +
                       Described(clash.second);
    if (clashes.size() == 2) {
        text += ", and 1 more pair shares a key";
    } else if (clashes.size() > 2) {
        text += ", and " + std::to_string(clashes.size() - 1) + " more pairs share keys";
    }
    text += ": change them in Options";
    auto notice = std::make_shared<TextButton>(kClashNoticePosition, kClashNoticeSize,
                                               WrapText(text, kClashNoticeLineLength));
    notice->setTextSize(kClashNoticeTextSize);
    gui.add(notice, "clash notice");
}

}  // namespace

bool MainMenuState::Init() {
    const auto& objects = GameObjectManager::Instance()->gameObjects;
    for (const auto& object : objects) {
        object->active = false;
    }
    for (const auto& object : objects) {
        if (object->tags & ObjectTag::Menu) {
            object->active = true;
        }
    }
    auto& gui = GuiManager::Instance()->gui;
    gui->removeAllWidgets();
    gui->add(std::make_shared<ControlsPanel>(AssetManager::Instance()->font), "controls");
    // Games started without listing the arenas (tests of single screens) have nothing to choose.
    ArenaList& arenas = *ArenaList::Instance();
    if (arenas.chosen) {
        arenas.shown = *arenas.chosen;
        gui->add(std::make_shared<ArenaChooser>(arenas, AssetManager::Instance()->font), "arena chooser");
    }
    ShowLastResult(*gui);
    ShowNotice(*gui);
    auto play = MakeButton("playTexture", kPlayTop, StartPlay);
    auto quit = MakeButton("quitTexture", kQuitTop, Quit);
    gui->add(play, "");
    gui->add(quit, "");
    gui->add(MakeMenuButton("creditsTexture", kCreditsPosition, OpenCredits), "");
    gui->add(MakeButton("optionsTexture", kOptionsTop, OpenOptions), "");
    ShowKeyClashes(*gui);
    return true;
}
