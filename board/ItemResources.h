#pragma once
#include <string>

#include "board/level/BoardTypes.h"

// The registry path of a piece type's prefab; empty for the placeholder types, which have none.
std::string ItemResource(ITEM_TYPE type);
// The cookie explosion effect of a colour 1..6; empty otherwise.
std::string CookieExplosionResource(int color);
// The sprite a piece prefab shows (its sprite renderer's setting); empty when there is none.
std::string SpriteOfResource(const std::string& prefabPath);
