#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

class Game;

// The frame's world drawn the plain way, kept to compare the batched drawing
// with: every active owner's component by layer, each sprite and tile its own
// draw, then every active owner's collider outlines a shape at a time.
void DrawWorldOneCallEach(sf::RenderTarget& target);

// Game::Draw with the world drawn the plain way.
void DrawFrameOneCallEach(Game& game);
