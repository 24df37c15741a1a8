/*
 * Fills the shared AssetManager and GuiManager with the least the menu states need, after the
 * display has been set up.
 */
#include "support/MenuReady.h"

#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>

#include "assets/AssetManager.h"
#include "gui/GuiManager.h"
#include "support/ProcessDisplay.h"

void PrepareMainMenu() {
    // Even an empty texture connects to the display.
    UsePrivateDisplay();
    auto& textures = AssetManager::Instance()->guiTextures;
    for (const char* name : {"playTexture", "playTextureHover", "quitTexture", "quitTextureHover", "creditsTexture",
                             "creditsTextureHover", "optionsTexture", "optionsTextureHover", "backTexture", "backTextureHover"}) {
        // Textures already registered under these names are kept, so the call can be repeated or
        // follow a real load.
        if (!textures.count(name)) {
            textures[name] = std::make_shared<sf::Texture>();
        }
    }
    auto& gui = GuiManager::Instance()->gui;
    if (!gui) {
        gui = std::make_shared<Gui>();
    }
}
