#pragma once
// How a level file names its pieces: each tileset tile is an image whose base name says what the
// tile is.
#include <string>
#include <string_view>

#include "board/level/BoardTypes.h"

// The name a tileset image gives its tile: the last path segment, cut at its first '.'
// ("Sprites/blue_bomb_breaker.png" -> "blue_bomb_breaker").
std::string ImageBaseName(std::string_view imagePath);
// Tile image names -> layer values; a name the layer does not use gives NONE.
TILE_TYPE TileTypeOfImage(std::string_view name);
WAFFLE_TYPE WaffleTypeOfImage(std::string_view name);
ITEM_TYPE ItemTypeOfImage(std::string_view name);
CAGE_TYPE CageTypeOfImage(std::string_view name);
