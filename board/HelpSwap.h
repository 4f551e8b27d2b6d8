#pragma once
#include "board/level/BoardTypes.h"

// The one swap a guided tutorial step allows (from either of its two cells); every other level
// and step allows any swap.
bool HelpSwapAllowed(int level, int step, int order, SWAP_DIRECTION direction);

// The tutorial step whose swap guide is on screen, 0 when none restricts the board.
int HelpSwapStep();
