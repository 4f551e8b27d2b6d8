#pragma once
#include "board/level/BoardTypes.h"

class Board;
namespace engine {
class HeadlessRuntime;
}

// One player action on the board, applied through the real input path.
struct ScenarioAction {
  enum class Kind { Swap, Tap, Wait, Booster, Hint, Skip };
  Kind kind = Kind::Wait;
  int i = 0, j = 0;
  SWAP_DIRECTION direction = SWAP_DIRECTION::NONE;
  double seconds = 0;
  BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
};

// The result is stored and no sequence of the last move is left.
bool BoardLevelEnded(const Board& board);
// The board takes a swap, or the level has ended.
bool BoardReady(const Board& board);
// The board takes this action now (a skip waits for the pre-win play, the rest for input).
bool BoardReadyFor(const Board& board, const ScenarioAction& action);
// Applies one action as a player would (a finger on the cell, the booster bar's button, the
// tap-to-skip panel); false when the cell is outside the board. Waits run the clock.
bool ApplyBoardAction(engine::HeadlessRuntime& runtime, Board& board, const ScenarioAction& action);
