/*
 * Limits guided tutorial steps to one swap by looking up the level and step in a fixed table; Item
 * asks it before a dragged piece may change places.
 */
#include "board/HelpSwap.h"

#include "ui/NewHelpController.h"

namespace {
struct GuidedSwap {
  int level, step, order;
  SWAP_DIRECTION direction;
  int otherOrder;
  SWAP_DIRECTION otherDirection;
};
constexpr SWAP_DIRECTION B = SWAP_DIRECTION::BOTTOM, T = SWAP_DIRECTION::TOP, R = SWAP_DIRECTION::RIGHT,
                         L = SWAP_DIRECTION::LEFT;
// The first row, level 1 step 2, lets cell 5 be dragged to the bottom or cell 14 to the top: one
// swap, from either end.
constexpr GuidedSwap kGuided[] = {
    {1, 2, 5, B, 14, T},  {2, 1, 22, B, 31, T}, {2, 2, 33, B, 42, T}, {3, 1, 14, B, 22, T},
    {3, 2, 38, B, 46, T}, {3, 3, 18, B, 26, T}, {3, 4, 26, B, 34, T}, {4, 1, 36, R, 37, L},
    {4, 2, 52, R, 53, L}, {5, 1, 42, R, 43, L},
};
}  // namespace

bool HelpSwapAllowed(int level, int step, int order, SWAP_DIRECTION direction) {
  for (const auto& g : kGuided)
    if (g.level == level && g.step == step)
      return (order == g.order && direction == g.direction) ||
             (order == g.otherOrder && direction == g.otherDirection);
  return true;
}

int HelpSwapStep() {
  const NewHelpController* help = NewHelpController::instance;
  return help ? help->GuidedSwapStep() : 0;
}
