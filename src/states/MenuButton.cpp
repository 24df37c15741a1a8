/*
 * Builds the picture button that screens share, giving it its two textures, its fixed size and the
 * caller's action.
 */
#include "states/MenuButton.h"

#include "assets/AssetManager.h"

namespace {
const float kButtonWidth = 194.f;
const float kButtonHeight = 96.f;
}  // namespace

std::shared_ptr<ImageButton> MakeMenuButton(const std::string& textureName, sf::Vector2f position,
                                            std::function<void()> onPress) {
    AssetManager* assets = AssetManager::Instance();
    auto button = ImageButton::create();
    button->setTexture(assets->GetGuiTexture(textureName));
    // The second texture is found by name alone: "backTexture" also needs "backTextureHover" among
    // the GUI textures.
    button->setTextureHover(assets->GetGuiTexture(textureName + "Hover"));
    // The border has a colour of its own for each of these states, so each one is cleared.
    button->setBorderColor(sf::Color::Transparent);
    button->setBorderColorHover(sf::Color::Transparent);
    button->setBorderColorDown(sf::Color::Transparent);
    button->setPosition(position.x, position.y);
    button->setSize(kButtonWidth, kButtonHeight);
    button->onPress(std::move(onPress));
    return button;
}
