#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/TileMap.h"

using TextureRegistry = std::unordered_map<std::string, std::shared_ptr<sf::Texture>>;

// Cuts a tile layer into one sprite per non-empty cell, in cell order, each
// showing its tile at the cell's place in the world. Every tileset's image must
// be registered under the tileset's name, at least one map tile wide, and the
// map's tile size positive. False, with `error` set, when a cell
// names no tileset.
bool BuildTileSprites(const TileLayer& layer, const TileMap& map, const TextureRegistry& textures,
                      std::vector<std::shared_ptr<sf::Sprite>>& sprites, std::string& error);
