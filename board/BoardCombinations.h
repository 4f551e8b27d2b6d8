#pragma once
#include <vector>

#include "board/level/BoardTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

class Board;
class Item;

// Swaps of two special pieces and the board-wide sequences they start: the pieces of one colour
// destroyed one after another, the pieces changed into breakers and then destroyed, and the whole
// board cleared by two rainbows. Same-colour, changing and whole-board sequences may overlap; the
// lists they work through and the counts of the runs over them live here. Its sequences run on the
// board's object, which owns this part for exactly the board's life.
class BoardCombinations {
 public:
  explicit BoardCombinations(Board& board) : board_(board) {}
  BoardCombinations(const BoardCombinations&) = delete;
  BoardCombinations& operator=(const BoardCombinations&) = delete;

  // The seven handlers a special swap calls in order, the touched piece first; each acts only on
  // its own pair.
  void RainbowDestroy(Item* a, Item* b);
  void TwoColRowBreakerDestroy(Item* a, Item* b);
  void TwoBombBreakerDestroy(Item* a, Item* b);
  void TwoXBreakerDestory(Item* a, Item* b);
  void ColRowBreakerAndBombBreakerDestroy(Item* a, Item* b);
  void ColRowBreakerAndXBreakerDestroy(Item* a, Item* b);
  void BombBreakerAndXBreakerDestroy(Item* a, Item* b);

  // A piece for the same-colour sequence, which `DestroySameColorList` starts (or joins).
  void AddToSameColorList(Item* item);
  void DestroySameColorList();

 private:
  void ChangeItemsType(int color, ITEM_TYPE changeToType);
  void DestroyChangingList();
  void DoubleRainbowDestroy();
  engine::Sequence StartDestroySameColorList();
  engine::Sequence StartDestroyChangingList();
  engine::Sequence DestroyWholeBoard();
  // Each sequence holds the board's `matching` while it runs, so a cascade that ends meanwhile
  // leaves the end of the move to the last one; the state the first of them found comes back when
  // the last one ends.
  void BeginCombinationSequence(bool destroyingState);
  void EndCombinationSequence(bool destroyingState);

  Board& board_;
  std::vector<engine::Ref<Item>> changingList, sameColorList;
  int destroyingStateHolds_ = 0;
  GAME_STATE stateBeforeDestroying_ = GAME_STATE::WAITING_USER_SWAP;
  int sameColorRuns_ = 0;
  int changingRuns_ = 0;
};
