#include "board/Board.h"
#include "board/Item.h"
#include "config/ConfigGameManager.h"

// Counting destroyed pieces towards the level's targets and the score.

void Board::CollectItem(Item* /*item*/) {
  // The target slots, their counters and the flight to the top bar belong to the targets module,
  // which fills this call in; until then destroyed pieces count for no target.
}

void Board::CollectCage(Item* /*item*/) {
  // A broken cage counts for a CAGE target once the targets module fills this call in.
}

void Board::AddScore(Item* /*item*/) {
  // Every destroyed piece scores, times the cascade multiplier of the move.
  const ConfigGameManager& c = *ConfigGameManager::instance;
  const int points = state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? c.finishedScoreItem : c.scoreItem;
  SetScore(score + dropTime * points);
}

bool Board::IsLevelCompleted() const {
  return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}
