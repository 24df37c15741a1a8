#include "gui/GuiManager.h"

#include "core/PlayArea.h"
#include "core/SettingsManager.h"
#include "rendering/Letterbox.h"

GuiManager* GuiManager::Instance() {
    static GuiManager instance;
    return &instance;
}

void GuiManager::FitView(sf::RenderWindow& window, Gui& gui, sf::Vector2u windowSize) {
    if (SettingsManager::Instance()->scale) {
        const sf::View view = LetterboxView(windowSize, kPlayArea);
        window.setView(view);
        gui.setView(view);
    } else {
        const sf::Vector2f size(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
        window.setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
        gui.useWindowPixels();
    }
}
