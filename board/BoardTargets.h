#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "board/level/BoardTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class Board;
class Item;
class Waffle;
class Cage;
class UITarget;
class UITop;

// Counting removed pieces and layers down in the level's four target slots, the copies that fly
// from the board to the target icons, and the score with its stars. The amounts left stay on the
// board (`target1Left`..`target4Left`); this part owns where the copies fly to (the icons found by
// path or on the top bar's target panel) and the panels it updates. Its flights run on the board's
// object, which owns this part for exactly the board's life.
class BoardTargets {
 public:
  explicit BoardTargets(Board& board) : board_(board) {}
  BoardTargets(const BoardTargets&) = delete;
  BoardTargets& operator=(const BoardTargets&) = delete;

  // Reads the object paths of the anchors (settings "target1".."target4").
  void Configure(const nlohmann::json& settings);
  // Finds the anchors and the top bar present when the board starts.
  void FindTargetPanels();
  // Sets the anchor a slot's copies fly to (1..4), in place of the one found by path or panel.
  void SetAnchor(int slot, engine::ObjectHandle anchor);

  void CollectItem(Item* item);
  void CollectWaffle(Waffle* waffle);
  void CollectCage(Cage* cage);
  // The first open slot (1..4) of a kind, with the colour checked where the kind asks for it; 0 if none.
  int FindTargetSlot(TARGET_TYPE kind, int color) const;
  int TargetLeft(int slot) const;
  // Counts one down in the slot and sends a copy of the removed thing flying to its anchor.
  void CollectToSlot(int slot, const char* flyingName, const std::string& resource, engine::Vec3 from,
                     bool small);
  void AddScore(Item* item);
  int StarOfScore(int value) const;
  bool IsLevelCompleted() const;
  std::string GetString_TargetLeft() const;

 private:
  int* SlotCounter(int slot);
  engine::Vec3 TargetAnchorPosition(int slot);
  engine::Sequence CollectItemAnim(engine::ObjectHandle flying, int slot);

  Board& board_;
  // Anchors of the four target icons: collected pieces fly to their world positions. Found by the
  // object paths when the board starts (or, while still missing, when a flight starts).
  engine::ObjectHandle target1, target2, target3, target4;
  std::string targetAnchorPath[4];
  // The top bar's target panel and score bar, when the scene has them.
  engine::Ref<UITarget> uiTarget;
  engine::Ref<UITop> uiTop;
};
