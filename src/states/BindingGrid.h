#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gameplay/KeyRebinder.h"
#include "gui/TextButton.h"
#include "gui/Widget.h"

// The four players' six actions with their keys, one cell each, and each
// player's device (keys or a pad), which a click moves on to the next free
// one. Clicking a key cell makes it wait for a key; the next key pressed (handed over by the
// screen, which polls the keyboard like the rest of the game) goes to the
// rebinder and the grid shows the outcome. Escape with no cell waiting is
// passed on, for the screen to go back.
class BindingGrid : public Widget {
public:
    BindingGrid(sf::Vector2f position, std::function<void()> onEscape);

    void PressKey(sf::Keyboard::Key key);
    void handleEvent(const sf::Event& event) override;
    void draw(sf::RenderTarget& target) const override;
    // The key cells player by player, then the device cells.
    void AddPressables(std::vector<Pressable*>& pressables) override;

    // Every cell's key name, by player and action, as shown.
    std::string CellText(int player, int action) const;
    const std::string& Message() const;
    // Where a cell is, for tests and the real-binary clicks: its centre.
    sf::Vector2f CellCentre(int player, int action) const;
    std::string DeviceText(int player) const;
    sf::Vector2f DeviceCentre(int player) const;

private:
    void Choose(int player, int action);
    void ChangeDevice(int player);
    void Refresh();

    sf::Vector2f position;
    std::function<void()> onEscape;
    KeyRebinder rebinder;
    std::vector<std::shared_ptr<TextButton>> labels;
    // 4 rows of 6, player by player.
    std::vector<std::shared_ptr<TextButton>> cells;
    std::vector<std::shared_ptr<TextButton>> deviceCells;
    std::shared_ptr<TextButton> message;
};
