/*
 * Chooses one view for the world and one for the GUI from the window's size and the scale setting.
 */
#include "gui/GuiManager.h"

#include "core/PlayArea.h"
#include "core/SettingsManager.h"
#include "rendering/Letterbox.h"

GuiManager* GuiManager::Instance() {
    static GuiManager instance;
    return &instance;
}

bool GuiManager::HoldsPlayArea(sf::Vector2u windowSize) {
    return static_cast<float>(windowSize.x) >= kPlayArea.x && static_cast<float>(windowSize.y) >= kPlayArea.y;
}

void GuiManager::FitView(sf::RenderWindow& window, Gui& gui, sf::Vector2u windowSize, bool arenaShown) {
    const bool scaled = SettingsManager::Instance()->scale;
    const bool cramped = !HoldsPlayArea(windowSize);
    const sf::View fitted = LetterboxView(windowSize, kPlayArea);
    const sf::Vector2f size(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    const sf::View cornered(sf::FloatRect(0.f, 0.f, size.x, size.y));
    // The two views can differ: with scaling off, a cramped window and the arena shown, the world
    // keeps one unit per pixel while the GUI below is letterboxed.
    window.setView(scaled || (cramped && !arenaShown) ? fitted : cornered);
    if (scaled || cramped) {
        gui.setView(fitted);
    } else {
        gui.useWindowPixels();
    }
}
