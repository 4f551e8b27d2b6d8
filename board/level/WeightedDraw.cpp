/*
 * Two passes apply the same filter: the first sums the weights, the second walks the entries to
 * find the one the draw landed in.
 */
#include "board/level/WeightedDraw.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Random.h"

ITEM_TYPE WeightedDraw(const std::vector<ITEM_TYPE>& types, const std::vector<int>& weights,
                       bool (*keep)(ITEM_TYPE)) {
  const std::size_t n = std::min(types.size(), weights.size());
  int64_t total = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (keep(types[i]) && weights[i] > 0) total += weights[i];
  if (total <= 0 || total > std::numeric_limits<int>::max()) return ITEM_TYPE::NONE;
  int pick = engine::Random::Range(0, static_cast<int>(total));
  for (std::size_t i = 0; i < n; ++i) {
    if (!keep(types[i]) || weights[i] <= 0) continue;
    // With weights 3, 0, 2 the total is 5; a pick of 3 passes the first entry, becomes 0 and takes
    // the third.
    if (pick < weights[i]) return types[i];
    pick -= weights[i];
  }
  return ITEM_TYPE::NONE;
}
