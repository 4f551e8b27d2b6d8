#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

class Board;
class Item;
class Node;

// The board's search for a possible move, its no-move check with the regeneration, and the hint
// display: the pieces hinted, the highlight shown on them and the counters that keep one check,
// one display and one request running at a time. Its sequences run on the board's object, which
// owns this part for exactly the board's life.
class BoardHints {
 public:
  explicit BoardHints(Board& board) : board_(board) {}
  BoardHints(const BoardHints&) = delete;
  BoardHints& operator=(const BoardHints&) = delete;

  void CheckNoMatch();
  void ShowHint();
  void HideHint();
  void OnClick_ShowHint();
  void SetRewardHintTime();
  // A continue after a loss: the check, kept taken since the moves ran out, is free again (any
  // check still waiting is dropped first, so two never run at once).
  void RearmNoMoveCheck();

  std::string objEffHint;  // highlight prefab shown on hint pieces (scene setting)
  engine::ObjectHandle txHintTime, objHintGroup;
  int m_iHintCount = 2;
  int m_iHintReward = 10;

 private:
  // Recolourings the no-move check tries before it makes a move on purpose.
  static constexpr int kRegenerateTries = 50;
  // A possible move into the hinted pieces: a rainbow beside a partner it accepts, two breakers
  // side by side, or three of a colour one swap apart.
  bool GetHintByRainbowItem();
  bool GetHintByBreaker();
  bool GetHintByColor();
  void NoMoveRegenerate();
  void UpdateHintTime();
  std::vector<int>& Shuffle(std::vector<int>& list);
  void ShowEffHint(Item* item);
  void DestroyEffHint();
  void OnCompleteShowHint(Item* item);
  // Recolours three cookies so that one swap forms a line; false when no such three exist.
  bool NoMoveMakeMove();
  engine::Sequence CheckNoMatchSequence();
  engine::Sequence ShowHintSequence();
  engine::Sequence HintRequest();

  Board& board_;
  int checkHintCall = 0, showHintCall = 0, checkHintPress = 0;
  std::vector<engine::Ref<Item>> hintItems;
  std::vector<engine::ObjectHandle> EffHintList;
};
