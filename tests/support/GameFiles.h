#pragma once

#include <SFML/Graphics/Color.hpp>
#include <string>

#include "support/TempGameTree.h"

// Small stand-ins for the game's asset files, written into a throw-away game
// tree, so start-up can be tested without the shipped pictures and music.
// Writing pictures needs no display; loading them does.

// The colours the stand-in pictures are filled with, to tell them apart on screen.
extern const sf::Color kMenuPictureColour;
extern const sf::Color kGameOverPictureColour;
extern const sf::Color kBulletPictureColour;
extern const sf::Color kButtonColour;
extern const sf::Color kButtonHoverColour;

void WriteImage(const TempGameTree& tree, const std::string& relativePath, unsigned int width, unsigned int height,
                sf::Color colour);
// A quiet tone of the given length, 16-bit mono.
void WriteTrack(const TempGameTree& tree, const std::string& relativePath, float seconds);
// Every fixed picture and track under assets/: a 16 x 16 bullet, 960 x 540
// menu and game-over pictures, the twelve 194 x 96 button images (hover
// versions in another colour), five short tracks and the hit and shot sounds.
void WriteFixedAssets(const TempGameTree& tree);
// assets/Maps/topdowntest01.tmx: a 4 x 2 map of 16-pixel tiles with one
// tileset, a background layer and one player (ID 0) with its own texture.
void WriteSmallLevel(const TempGameTree& tree);
