#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>

#include "gui/Gui.h"

// The game states' way to the GUI root and the window; both are set at start-up.
class GuiManager {
public:
    static GuiManager* Instance();

    // The views for a window of this size: the play area letterboxed when the
    // settings scale it, else one world unit per window pixel from the corner.
    // In a window smaller than the play area the GUI is letterboxed all the
    // same, so that every button stays in reach, and so is the world on every
    // screen but the arena in play (`arenaShown`), whose picture the widgets
    // are laid out over.
    static void FitView(sf::RenderWindow& window, Gui& gui, sf::Vector2u windowSize, bool arenaShown);
    // Whether the window shows the whole play area at one pixel per unit.
    static bool HoldsPlayArea(sf::Vector2u windowSize);

    std::shared_ptr<Gui> gui;
    sf::RenderWindow* window = nullptr;

private:
    GuiManager() = default;
};
