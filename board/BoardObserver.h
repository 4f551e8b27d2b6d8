#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "board/level/BoardTypes.h"

class Board;

// What happens on a board, as a stream of facts: the simulator writes them as its event trace,
// tests read them, the game itself needs none. Cells are (row, column).
class BoardObserver {
 public:
  virtual ~BoardObserver() = default;
  virtual void OnState(GAME_STATE) {}
  virtual void OnSwap(int /*fi*/, int /*fj*/, int /*ti*/, int /*tj*/, bool /*valid*/) {}
  virtual void OnNext(int /*i*/, int /*j*/, ITEM_TYPE) {}
  virtual void OnDestroy(int /*i*/, int /*j*/, ITEM_TYPE) {}
  // cause: "refill", "next" or "layer" (a thinner chocolate, or a piece put in place by an obstacle)
  virtual void OnSpawn(int /*i*/, int /*j*/, ITEM_TYPE, std::string_view /*cause*/) {}
  virtual void OnChange(int /*i*/, int /*j*/, ITEM_TYPE) {}
  virtual void OnMove(int /*fi*/, int /*fj*/, int /*ti*/, int /*tj*/) {}
  virtual void OnScore(int) {}
  virtual void OnMoves(int) {}
  virtual void OnWaffle(int /*i*/, int /*j*/, int /*layersLeft*/) {}
  virtual void OnCage(int /*i*/, int /*j*/) {}
  virtual void OnCollect(int /*slot*/, int /*left*/) {}
  // The cells (orders) of the hint shown, and a board recoloured because it had no move.
  virtual void OnHint(const std::vector<int>& /*cells*/) {}
  virtual void OnRegenerate() {}
  // A popup opened (its template's name); the level ended and its result was stored.
  virtual void OnPopup(const std::string& /*name*/) {}
  virtual void OnEnd(bool /*win*/, int /*score*/, int /*stars*/, int /*bonusCoins*/) {}
};
