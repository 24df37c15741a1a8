#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>

#include "gui/Gui.h"

// The game states' way to the GUI root and the window; both are set at start-up.
class GuiManager {
public:
    static GuiManager* Instance();

    // The view for a window of this size, for the world and the GUI alike: the
    // play area letterboxed when the settings scale it, else one world unit
    // per window pixel from the corner.
    static void FitView(sf::RenderWindow& window, Gui& gui, sf::Vector2u windowSize);

    std::shared_ptr<Gui> gui;
    sf::RenderWindow* window = nullptr;

private:
    GuiManager() = default;
};
