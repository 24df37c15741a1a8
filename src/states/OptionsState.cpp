#include "states/OptionsState.h"

#include <algorithm>
#include <memory>

#include "core/Game.h"
#include "core/GuiManager.h"
#include "core/SettingsManager.h"
#include "gui/BindingGrid.h"
#include "gui/TextButton.h"
#include "objects/GameObjectManager.h"
#include "objects/ObjectTag.h"
#include "states/GameStateManager.h"
#include "states/PlayState.h"

namespace {

const char* const kMainMenuState = "MainMenuState";
const unsigned int kMinPlayers = 1;
const unsigned int kMaxPlayers = 4;
// Laid out on the 1920 x 1080 field, like the menu.
const sf::Vector2f kTitlePosition(710.f, 40.f);
const sf::Vector2f kTitleSize(500.f, 70.f);
const sf::Vector2f kGridPosition(265.f, 140.f);
const float kRowLeft = 560.f;
const float kPlayersRow = 640.f;
const float kScalingRow = 720.f;
const sf::Vector2f kRowLabelSize(600.f, 60.f);
const sf::Vector2f kStepperSize(60.f, 60.f);
const float kStepperGap = 10.f;
const sf::Vector2f kBackPosition(863.f, 950.f);
const sf::Vector2f kBackSize(194.f, 96.f);

std::string PlayersText() {
    return "Players: " + std::to_string(SettingsManager::Instance()->players) + " (from the next round)";
}

std::string ScalingText() {
    return std::string("Fit the arena to the window: ") + (SettingsManager::Instance()->scale ? "on" : "off");
}

void GoBack() {
    GameStateManager::Instance()->SwitchState(kMainMenuState);
}

}  // namespace

bool OptionsState::Init() {
    for (const auto& object : GameObjectManager::Instance()->gameObjects) {
        object->active = (object->tags & ObjectTag::Menu) != 0;
    }
    auto& gui = GuiManager::Instance()->gui;
    gui->removeAllWidgets();
    gui->add(std::make_shared<TextButton>(kTitlePosition, kTitleSize, "Options"));
    gui->add(std::make_shared<BindingGrid>(kGridPosition, GoBack), "keys");
    AddPlayerCount();
    AddScaling();
    AddBack();
    return true;
}

void OptionsState::AddPlayerCount() {
    auto& gui = GuiManager::Instance()->gui;
    auto label = std::make_shared<TextButton>(sf::Vector2f(kRowLeft, kPlayersRow), kRowLabelSize, PlayersText());
    const auto step = [label](int change) {
        SettingsManager* settings = SettingsManager::Instance();
        const int wanted = static_cast<int>(settings->players) + change;
        settings->SetPlayers(static_cast<unsigned int>(
            std::clamp(wanted, static_cast<int>(kMinPlayers), static_cast<int>(kMaxPlayers))));
        GameStateManager::Instance()->playState->playerLimit = settings->players;
        label->setText(PlayersText());
    };
    const float stepperLeft = kRowLeft + kRowLabelSize.x + kStepperGap;
    auto fewer = std::make_shared<TextButton>(sf::Vector2f(stepperLeft, kPlayersRow), kStepperSize, "-");
    fewer->onPress([step] { step(-1); });
    auto more = std::make_shared<TextButton>(sf::Vector2f(stepperLeft + kStepperSize.x + kStepperGap, kPlayersRow),
                                             kStepperSize, "+");
    more->onPress([step] { step(+1); });
    gui->add(label, "players");
    gui->add(fewer, "fewer players");
    gui->add(more, "more players");
}

void OptionsState::AddScaling() {
    auto toggle = std::make_shared<TextButton>(sf::Vector2f(kRowLeft, kScalingRow),
                                               sf::Vector2f(kRowLabelSize.x + 2 * (kStepperSize.x + kStepperGap),
                                                            kRowLabelSize.y),
                                               ScalingText());
    TextButton* shown = toggle.get();
    toggle->onPress([shown] {
        SettingsManager* settings = SettingsManager::Instance();
        settings->SetScale(!settings->scale);
        Game* game = GameStateManager::Instance()->game;
        game->FitViewToWindow(game->window.getSize());
        shown->setText(ScalingText());
    });
    GuiManager::Instance()->gui->add(toggle, "scaling");
}

void OptionsState::AddBack() {
    auto back = std::make_shared<TextButton>(kBackPosition, kBackSize, "Back");
    back->onPress(GoBack);
    GuiManager::Instance()->gui->add(back, "back");
}
