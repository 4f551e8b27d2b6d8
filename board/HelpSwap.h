#pragma once
#include "board/level/BoardTypes.h"

// The one swap a guided tutorial step allows (from either of its two cells); every other level
// and step allows any swap.
bool HelpSwapAllowed(int level, int step, int order, SWAP_DIRECTION direction);

// The tutorial step being shown, 0 when none. The tutorial controller sets it.
int HelpSwapStep();
void SetHelpSwapStep(int step);
