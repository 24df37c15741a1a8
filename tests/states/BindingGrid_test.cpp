/*
 * Works the key grid as a player would, with clicks on its cells and key presses, and checks the
 * cell texts, the message line and the stored binding. A click makes a cell wait, and PressKey
 * then binds the key, refuses it or cancels. The fixture counts how often the grid passes an
 * Escape on through its callback, which tells a cancel from leaving the screen.
 */
#include "states/BindingGrid.h"

#include <gtest/gtest.h>

#include "core/SettingsManager.h"
#include "support/ScriptedKeyboard.h"

namespace {

using Key = sf::Keyboard::Key;

// Players and actions are counted from zero, so player 0 is the one the messages call Player 1.
const int kPlayerOne = 0;
const int kRight = 3;

sf::Event MouseButton(sf::Event::EventType type, sf::Vector2f at) {
    sf::Event event{};
    event.type = type;
    event.mouseButton = {sf::Mouse::Left, static_cast<int>(at.x), static_cast<int>(at.y)};
    return event;
}

// The shipped keys, bound before the grid that shows them is made.
struct ShippedKeys {
    ShippedKeys() { BindShippedKeys(); }
};

class BindingGridTest : public ::testing::Test {
protected:

    // Sends press and release at the same spot, a whole click, with the centre cut down to whole
    // pixels.
    void ClickCell(int player, int action) {
        const sf::Vector2f centre = grid.CellCentre(player, action);
        grid.handleEvent(MouseButton(sf::Event::MouseButtonPressed, centre));
        grid.handleEvent(MouseButton(sf::Event::MouseButtonReleased, centre));
    }

    // Members are built in the order they are declared, so this must stay above grid. Below it,
    // the grid would be made before the keys are bound.
    ShippedKeys keys;
    int escapes = 0;
    BindingGrid grid{{100.f, 50.f}, [this] { ++escapes; }};
};

TEST_F(BindingGridTest, ShowsEveryPlayersKeysByAction) {
    EXPECT_EQ(grid.CellText(0, 0), "W");
    EXPECT_EQ(grid.CellText(1, kRight), "\u2192");
    EXPECT_EQ(grid.CellText(1, 4), "R Ctrl");
    EXPECT_EQ(grid.CellText(2, 5), "O");
    EXPECT_EQ(grid.CellText(3, 4), "7") << "as the menu's controls panel names it";
}

TEST_F(BindingGridTest, AClickedCellTakesTheNextFreeKey) {
    ClickCell(kPlayerOne, kRight);
    grid.PressKey(Key::H);

    EXPECT_EQ(grid.CellText(kPlayerOne, kRight), "H");
    EXPECT_EQ(grid.Message(), "Player 1 right is now H");
    // The settings must hold the new key too, not just the cell's text.
    EXPECT_EQ(SettingsManager::Instance()->GetKeybind("player1", "right"), Key::H);
    EXPECT_EQ(escapes, 0);
}

TEST_F(BindingGridTest, AKeyInUseIsRefusedVisiblyAndEscapeThenCancelsWithoutLeavingTheScreen) {
    ClickCell(kPlayerOne, kRight);
    grid.PressKey(Key::Up);

    EXPECT_EQ(grid.Message(), "Up is already player 2's up; press another");
    EXPECT_EQ(grid.CellText(kPlayerOne, kRight), "D");

    // The refused key left the cell waiting, so this Escape has something to cancel. The next one
    // finds no cell waiting and goes to the callback.
    grid.PressKey(Key::Escape);
    EXPECT_EQ(grid.CellText(kPlayerOne, kRight), "D");
    EXPECT_EQ(escapes, 0) << "the first Escape only cancels";

    grid.PressKey(Key::Escape);
    EXPECT_EQ(escapes, 1);
}

TEST_F(BindingGridTest, AKeyTheGameCannotNameSaysSoAndTheCellWaitsOn) {
    // Unknown: Caps Lock, Print, the keypad's Enter, as the keyboard reports them.
    grid.PressKey(Key::Unknown);
    EXPECT_EQ(grid.Message(), "Click a key to change it") << "with no cell waiting, nothing to say";

    ClickCell(kPlayerOne, kRight);
    grid.PressKey(Key::Unknown);

    EXPECT_EQ(grid.Message(), "That key cannot be used; press another");
    EXPECT_EQ(grid.CellText(kPlayerOne, kRight), "D");
    grid.PressKey(Key::H);
    EXPECT_EQ(grid.CellText(kPlayerOne, kRight), "H") << "the cell still waited for a usable key";
}

TEST_F(BindingGridTest, KeysPressedWithNoCellChosenChangeNothing) {
    grid.PressKey(Key::H);

    EXPECT_EQ(grid.CellText(kPlayerOne, kRight), "D");
    // A stray key must not mark the settings as changed either.
    EXPECT_FALSE(SettingsManager::Instance()->file.modified);
}

}  // namespace
