#pragma once

#include <SFML/System/Vector2.hpp>
#include <functional>
#include <memory>
#include <string>

#include "gui/ImageButton.h"

// A 194 x 96 screen button showing the GUI texture `textureName` and, under
// the mouse, `textureName` + "Hover", with no visible border. The textures
// come from the AssetManager, which throws for a name it does not hold.
std::shared_ptr<ImageButton> MakeMenuButton(const std::string& textureName, sf::Vector2f position,
                                            std::function<void()> onPress);
