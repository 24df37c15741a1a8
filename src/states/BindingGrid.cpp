/*
 * Shows and edits key bindings and devices as a table of text buttons: a heading row, a row per
 * player and a message line below. A click on a key cell just marks it as waiting in the rebinder;
 * the new key arrives later through PressKey, which the owning screen has to call. A click on a
 * device cell changes the settings at once. Both paths end in Refresh, which rereads the settings,
 * so the cells are a picture of them and hold no state of their own.
 */
#include "states/BindingGrid.h"

#include <optional>
#include <string>

#include "core/CpuSkill.h"
#include "core/Debug.h"
#include "core/FixedKeys.h"
#include "core/KeyLabels.h"
#include "core/PlayerNames.h"
#include "core/SettingsManager.h"
#include "gameplay/PadSeats.h"

namespace {

// Also the row length of `cells`, so the index arithmetic further down follows the list of
// actions.
const int kActionCount = static_cast<int>(PlayerAction::kAll.size());
const sf::Vector2f kCellSize(190.f, 60.f);
const sf::Vector2f kGap(10.f, 10.f);
const float kLabelWidth = 190.f;
// Spans the label and the action columns but not the device column: with six actions, 190 + 6 *
// 200 = 1390.
const float kMessageWidth = kLabelWidth + kActionCount * (kCellSize.x + kGap.x);
const char* const kHint = "Click a key to change it";
// The device column comes right after the last action, so the formula that places action columns
// places it too.
const int kDeviceColumn = kActionCount;

// Pads count from 0 in the settings and from 1 on the screen: index 0 reads "pad 1".
std::string DeviceLabel(const PlayerDevice& device, CpuSkill skill) {
    if (const auto pad = device.PadIndex()) {
        return "pad " + std::to_string(*pad + 1);
    }
    return device.IsCpu() ? "CPU " + NameOf(skill) : "keys";
}

// The CPU's skills in the order a click goes through them.
std::optional<CpuSkill> HarderThan(CpuSkill skill) {
    switch (skill) {
    case CpuSkill::Easy:
        return CpuSkill::Normal;
    case CpuSkill::Normal:
        return CpuSkill::Hard;
    case CpuSkill::Hard:
        break;
    }
    // Nothing is harder than Hard; ChangeDevice takes the empty result as the sign to leave the
    // CPU for the next device.
    return std::nullopt;
}

std::string BoundName(int player, int action) {
    auto& keybinds = SettingsManager::Instance()->keybinds;
    const auto bindings = keybinds.find(PlayerSection(player));
    // Checked before the at() below, which would throw for an action without a binding.
    if (bindings == keybinds.end() || bindings->second.count(PlayerAction::kAll[action]) == 0) {
        return "-";
    }
    // As the menu's controls panel shows it.
    return KeyLabel(bindings->second.at(PlayerAction::kAll[action]));
}

}  // namespace

// The order of the pushes matters: key cells go in row by row, so that player 1's action 2 is
// found at 1 * 6 + 2 = 8. Labels are kept apart because they take no clicks.
BindingGrid::BindingGrid(sf::Vector2f position, std::function<void()> onEscape)
    : position(position), onEscape(std::move(onEscape)) {
    const sf::Vector2f step = kCellSize + kGap;
    for (int action = 0; action < kActionCount; ++action) {
        const sf::Vector2f heading = position + sf::Vector2f(kLabelWidth + kGap.x + action * step.x, 0.f);
        labels.push_back(std::make_shared<TextButton>(heading, kCellSize, PlayerAction::kAll[action]));
    }
    labels.push_back(std::make_shared<TextButton>(
        position + sf::Vector2f(kLabelWidth + kGap.x + kDeviceColumn * step.x, 0.f), kCellSize, "device"));
    for (int player = 0; player < kMaxPlayers; ++player) {
        // Row 0 is the heading, so player 0 starts one step (70) below the top.
        const float y = position.y + (player + 1) * step.y;
        labels.push_back(std::make_shared<TextButton>(sf::Vector2f(position.x, y), sf::Vector2f(kLabelWidth, kCellSize.y),
                                                      "Player " + PlayerNumber(player)));
        for (int action = 0; action < kActionCount; ++action) {
            auto cell = std::make_shared<TextButton>(
                sf::Vector2f(position.x + kLabelWidth + kGap.x + action * step.x, y), kCellSize, "");
            // The handlers hold a bare pointer to this grid: the cells of a copied grid would
            // still act on the first one.
            cell->onPress([this, player, action] { Choose(player, action); });
            cells.push_back(std::move(cell));
        }
        auto device = std::make_shared<TextButton>(
            sf::Vector2f(position.x + kLabelWidth + kGap.x + kDeviceColumn * step.x, y), kCellSize, "");
        device->onPress([this, player] { ChangeDevice(player); });
        deviceCells.push_back(std::move(device));
    }
    message = std::make_shared<TextButton>(position + sf::Vector2f(0.f, (kMaxPlayers + 1) * step.y),
                                           sf::Vector2f(kMessageWidth, kCellSize.y), kHint);
    // The cells were made with empty text; this fills them from the settings.
    Refresh();
}

// Changes no binding yet. Refresh asks the rebinder which cell is selected, so the highlight moves
// here from a cell chosen before.
void BindingGrid::Choose(int player, int action) {
    rebinder.Select(player, PlayerAction::kAll[action]);
    message->setText("Press the new key for player " + PlayerNumber(player) + " " + PlayerAction::kAll[action] +
                     " (Escape cancels)");
    Refresh();
}

// Keys, the free pads, then a CPU from easy up to hard, and round again.
void BindingGrid::ChangeDevice(int player) {
    SettingsManager* settings = SettingsManager::Instance();
    const auto at = static_cast<std::size_t>(player);
    const auto harder = HarderThan(settings->cpuSkills[at]);
    if (settings->devices[at].IsCpu() && harder) {
        settings->SetCpuSkill(player, *harder);
    } else {
        // Reached from keys, from a pad and from a CPU that is already at Hard.
        const PlayerDevice next = NextDevice(settings->devices, player);
        settings->SetDevice(player, next);
        if (next.IsCpu()) {
            // The skill is stored apart from the device, so a seat that was at Hard before would
            // otherwise come back at Hard and skip the easier steps.
            settings->SetCpuSkill(player, CpuSkill::Easy);
        }
    }
    // Reads the settings again after the change, so the message tells what they now hold.
    message->setText("Player " + PlayerNumber(player) + " plays on " +
                     DeviceLabel(settings->devices[at], settings->cpuSkills[at]));
    Refresh();
}

void BindingGrid::Refresh() {
    const SettingsManager& settings = *SettingsManager::Instance();
    for (std::size_t player = 0; player < deviceCells.size(); ++player) {
        deviceCells[player]->setText(DeviceLabel(settings.devices[player], settings.cpuSkills[player]));
    }
    for (int player = 0; player < kMaxPlayers; ++player) {
        for (int action = 0; action < kActionCount; ++action) {
            const auto& cell = cells[static_cast<std::size_t>(player * kActionCount + action)];
            cell->setText(BoundName(player, action));
            cell->setHighlighted(rebinder.IsSelected(player, PlayerAction::kAll[action]));
        }
    }
}

void BindingGrid::PressKey(sf::Keyboard::Key key) {
    // With no cell waiting, just the close key does something. While one waits, that key goes to
    // the rebinder like the others, so it does not also leave the screen.
    if (!rebinder.Waiting()) {
        if (key == kCloseGameKey.key && onEscape) {
            onEscape();
        }
        return;
    }
    const std::string outcome = rebinder.Press(key).message;
    // Logged too: what the player was told is the record of what happened.
    Debug::Log<BindingGrid>(outcome, LogLevel::Info);
    message->setText(outcome);
    Refresh();
}

void BindingGrid::handleEvent(const sf::Event& event) {
    // Each cell gets the event and judges for itself whether it was hit; headings and the message
    // are text buttons too but get none.
    for (const auto& cell : cells) {
        cell->handleEvent(event);
    }
    for (const auto& cell : deviceCells) {
        cell->handleEvent(event);
    }
}

// Hands out bare pointers that the grid goes on owning, so the list must not be used after the
// grid is gone.
void BindingGrid::AddPressables(std::vector<Pressable*>& pressables) {
    for (const auto& cell : cells) {
        pressables.push_back(cell.get());
    }
    for (const auto& cell : deviceCells) {
        pressables.push_back(cell.get());
    }
}

void BindingGrid::draw(sf::RenderTarget& target) const {
    for (const auto& label : labels) {
        label->draw(target);
    }
    for (const auto& cell : cells) {
        cell->draw(target);
    }
    for (const auto& cell : deviceCells) {
        cell->draw(target);
    }
    message->draw(target);
}

std::string BindingGrid::CellText(int player, int action) const {
    // No range check: player and action must lie within the grid.
    return cells[static_cast<std::size_t>(player * kActionCount + action)]->getText();
}

const std::string& BindingGrid::Message() const {
    return message->getText();
}

std::string BindingGrid::DeviceText(int player) const {
    return deviceCells[static_cast<std::size_t>(player)]->getText();
}

sf::Vector2f BindingGrid::DeviceCentre(int player) const {
    return CellCentre(player, kDeviceColumn);
}

sf::Vector2f BindingGrid::CellCentre(int player, int action) const {
    const sf::Vector2f step = kCellSize + kGap;
    // Must match the constructor's placing. Player 1, action 2: x is 190 + 10 + 2 * 200 + 95 = 695
    // and y is 2 * 70 + 30 = 170 from the grid's corner.
    return position + sf::Vector2f(kLabelWidth + kGap.x + action * step.x, (player + 1) * step.y) + kCellSize / 2.f;
}
