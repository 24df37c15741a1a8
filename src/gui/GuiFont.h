#pragma once

#include <SFML/Graphics/Font.hpp>
#include <memory>
#include <string>

// The one font the GUI writes with, loaded on first use and kept for the run.
// Without it the GUI still works, only without text: the first use that finds
// no font logs one Warning.
class GuiFont {
public:
    // Empty when the font cannot be loaded.
    static std::shared_ptr<const sf::Font> Get();

    // Where the font is read from; tests point it elsewhere before the first Get.
    static std::string path;

private:
    static std::shared_ptr<const sf::Font> Load();
};
