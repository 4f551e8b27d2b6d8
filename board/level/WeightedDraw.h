#pragma once
#include <vector>

#include "board/level/BoardTypes.h"

// Uniform pick through engine::Random from a pool holding types[i] weights[i] times, for the types
// `keep` accepts: one draw over the sum of their positive weights. NONE when nothing qualifies.
ITEM_TYPE WeightedDraw(const std::vector<ITEM_TYPE>& types, const std::vector<int>& weights,
                       bool (*keep)(ITEM_TYPE));
