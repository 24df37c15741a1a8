/*
 * Loads the font once through a function-local static, so a failed load is remembered as null too,
 * and changing `path` after the first Get has no effect.
 */
#include "gui/GuiFont.h"

#include "core/Debug.h"

std::string GuiFont::path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<const sf::Font> GuiFont::Get() {
    static const std::shared_ptr<const sf::Font> font = Load();
    return font;
}

std::shared_ptr<const sf::Font> GuiFont::Load() {
    auto font = std::make_shared<sf::Font>();
    if (!font->loadFromFile(path)) {
        Debug::Log<GuiFont>("Couldn't load the font at " + path + "; the screens show no text", LogLevel::Warning);
        return nullptr;
    }
    return font;
}
