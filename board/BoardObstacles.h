#pragma once
#include <vector>

#include "board/level/BoardTypes.h"

class Board;
class Item;

// The obstacles that neighbouring destructions wear down (marshmallow, chocolate, rock candy), and
// the collectibles and marshmallows that the refill feeds in while their targets want more, with
// the collectibles leaving at their exits.
class BoardObstacles {
 public:
  explicit BoardObstacles(Board& board) : board_(board) {}
  BoardObstacles(const BoardObstacles&) = delete;
  BoardObstacles& operator=(const BoardObstacles&) = delete;

  // The destruction of `item` hits the obstacles beside it.
  void DestroyNeighborItems(Item* item);
  // Collects one collectible standing at an exit; true when one left.
  bool CollectCollectible();
  // The collectibles the refill may bring in now, one entry per piece still wanted.
  std::vector<ITEM_TYPE> CheckGenerateCollectible() const;
  // The refill may bring in a marshmallow now.
  bool CheckGenerateMarshmallow() const;
  // The collectible of a target's number (1..20); NONE outside.
  static ITEM_TYPE ColorToCollectible(int color);

 private:
  std::vector<Item*> CollectibleOnBoard(int color) const;
  int MarshmallowOnBoard() const;

  Board& board_;
};
