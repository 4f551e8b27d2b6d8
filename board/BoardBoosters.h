#pragma once
#include <vector>

#include "board/level/BoardTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

class Board;
class Item;

// The in-play booster armed on the board and its use on a touched piece (with the oven's first
// choice kept between two touches), and the boosters taken before the level, applied when the
// board starts. Its sequences run on the board's object, which owns this part for exactly the
// board's life.
class BoardBoosters {
 public:
  explicit BoardBoosters(Board& board) : board_(board) {}
  BoardBoosters(const BoardBoosters&) = delete;
  BoardBoosters& operator=(const BoardBoosters&) = delete;

  // The armed in-play booster (NONE when none): set by the booster bar, cleared once one is used.
  BOOSTER_TYPE Armed() const { return booster; }
  void Arm(BOOSTER_TYPE type) { booster = type; }

  void DestroyBoosterItems(Item* boosterItem);
  void BeginBooster();
  // A plain wait of `fTime` seconds.
  engine::Sequence wait(float fTime);

 private:
  void DestroySingleBooster(Item* boosterItem);
  engine::Sequence DestroyColumnBooster(engine::Ref<Item> boosterItem);
  engine::Sequence DestroyRowBooster(engine::Ref<Item> boosterItem);
  engine::Sequence DestroyRainbowBooster(engine::Ref<Item> boosterItem);
  engine::Sequence DestroyOvenBooster(engine::Ref<Item> boosterItem);
  // One unit of the armed booster is used: through the bar when there is one, else on the stock.
  void CompleteBooster();

  Board& board_;
  BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
  std::vector<engine::Ref<Item>> boosterItems;
  engine::Ref<Item> ovenTouchItem;
};
