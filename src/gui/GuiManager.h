#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>

#include "gui/Gui.h"

// The game states' way to the GUI root and the window; both are set at start-up.
class GuiManager {
public:
    static GuiManager* Instance();

    std::shared_ptr<Gui> gui;
    sf::RenderWindow* window = nullptr;

private:
    GuiManager() = default;
};
