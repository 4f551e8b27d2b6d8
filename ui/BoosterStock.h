#pragma once
#include "board/level/BoardTypes.h"

// The stored stock of each of the eight boosters (the player's record through GameData); 0 and
// nothing changed for NONE.
int BoosterStock(BOOSTER_TYPE type);
void SetBoosterStock(BOOSTER_TYPE type, int count);
