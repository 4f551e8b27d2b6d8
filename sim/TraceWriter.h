/*
 * Declares a board observer that stamps events with a world's clock and sends them to a stream. It
 * holds references to both and owns neither, so both must outlive it. Event and Write are public,
 * which lets code outside the callbacks add lines of the same shape: call Event, add fields, then
 * Write.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>

#include "board/BoardObserver.h"

namespace engine {
class World;
}

// Writes what the board reports as JSON Lines: {"t": game seconds, "ev": kind, ...}.
class TraceWriter : public BoardObserver {
 public:
  TraceWriter(std::ostream& out, const engine::World& world, bool enabled)
      : out_(out), world_(world), enabled_(enabled) {}

  void OnState(GAME_STATE s) override;
  void OnSwap(int fi, int fj, int ti, int tj, bool valid) override;
  void OnNext(int i, int j, ITEM_TYPE type) override;
  void OnDestroy(int i, int j, ITEM_TYPE type) override;
  void OnSpawn(int i, int j, ITEM_TYPE type, std::string_view cause) override;
  void OnChange(int i, int j, ITEM_TYPE type) override;
  void OnMove(int fi, int fj, int ti, int tj) override;
  void OnScore(int score) override;
  void OnMoves(int left) override;
  void OnWaffle(int i, int j, int layersLeft) override;
  void OnCage(int i, int j) override;
  void OnCollect(int slot, int left) override;
  void OnHint(const std::vector<int>& cells) override;
  void OnRegenerate() override;
  void OnPopup(const std::string& name) override;
  void OnEnd(bool win, int score, int stars, int bonusCoins) override;

  // Needed before the first hint, since OnHint uses the width to split cell numbers into row and
  // column; 0 means not known yet.
  void SetColumns(int columns) { columns_ = columns; }
  void Write(nlohmann::ordered_json line);
  nlohmann::ordered_json Event(const char* kind) const;

 private:
  std::ostream& out_;
  const engine::World& world_;
  bool enabled_;
  int columns_ = 0;
};
