#pragma once

// The sprites the game moves about: a player's avatar (facing up at rotation 0)
// and the bullet, both also used to dress the menu pictures.

#include "ArenaLayout.h"

#include <SFML/Graphics/Image.hpp>

// kPlayerSize square, the player's colour with an arrow and one pip per player number.
sf::Image PaintAvatar(const PlayerLook& player);
// kBulletSize square; the bullet's collider is as large as this picture.
sf::Image PaintBullet();
