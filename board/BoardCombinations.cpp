#include "board/Board.h"
#include "board/Item.h"

// Swaps of two special pieces. Each handler acts only on its own pair; the combinations module
// fills them in. The swap calls all seven in order.

void Board::RainbowDestroy(Item*, Item*) {}
void Board::TwoColRowBreakerDestroy(Item*, Item*) {}
void Board::TwoBombBreakerDestroy(Item*, Item*) {}
void Board::TwoXBreakerDestory(Item*, Item*) {}
void Board::ColRowBreakerAndBombBreakerDestroy(Item*, Item*) {}
void Board::ColRowBreakerAndXBreakerDestroy(Item*, Item*) {}
void Board::BombBreakerAndXBreakerDestroy(Item*, Item*) {}

engine::Sequence Board::DestroySameColorList() {
  // The same-colour destroy: every queued piece goes, with the state held at DESTROYING_ITEMS.
  std::vector<engine::Ref<Item>> list;
  list.swap(sameColorList);
  for (auto& r : list)
    if (Item* it = r.Get()) it->Destroy(false);
  co_return;
}
