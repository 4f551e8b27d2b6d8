#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class Board;
class Item;
namespace engine {
class GameObject;
}

// The timed sequences that frame a level on the board: the opening target popup with the five
// extra moves, the praise popups, the decision at the end of a move, the pre-win play and its
// skip, the stored result and the win popup, and the rate prompt. It owns the scene objects those
// sequences show and hide, the skip and the projected score, the stored best score and the bonus
// status handed to the win popup, and whether the result is decided. Its sequences run on the
// board's object, which owns this part for exactly the board's life.
class BoardLevelFlow {
 public:
  explicit BoardLevelFlow(Board& board) : board_(board) {}
  BoardLevelFlow(const BoardLevelFlow&) = delete;
  BoardLevelFlow& operator=(const BoardLevelFlow&) = delete;

  // Reads the effect prefabs and the object paths of the scene objects (scene settings).
  void Configure(const nlohmann::json& settings);
  // When the board starts: finds the scene objects by their paths, before the board is built.
  void FindSceneObjects();
  // When the board starts: the stored best score of the level the board plays.
  void ReadBestScore();
  // When the board starts, after it is built: the fallback that opens the target popup, and the
  // top canvas the five extra moves fly on.
  void BeginLevel();

  void TargetPopup();
  void EndOfMove();
  void ShowInspiringPopup();
  void SaveLevelInfo(bool bIsLose);
  // The level's stored best result to the score server, when the win popup opens.
  void PostLevelScoretoServer();
  bool IsShowRateAtLevel(int level) const;
  engine::Sequence ShowMenuRate();
  void HideTapToSkip();
  // The lose popup's continue: five more moves on the board as it stands, the no-move check
  // started again, the popup closed.
  void ContinueAfterLoss();
  // Continues bought in this play of the level (each costs more than the last).
  int ContinuesBought() const { return continuesBought; }

  // The level's result is decided (won and stored, or lost).
  bool LevelEnded() const { return levelEnded; }
  // Moves left when the last target was reached (they turn into the bonus play).
  int MovesLeftAtCompletion() const { return movesLeftAtCompletion; }
  // The panel a tap on which skips the pre-win play, when the scene has it.
  engine::GameObject* TapToSkipPanel() const { return objTapToSkip.Get(); }

 private:
  engine::Sequence TargetPopupFallback();
  engine::Sequence StartTargetPopup();
  engine::Sequence InspiringPopup(int which);
  engine::Sequence Plus5MovesPopup();
  engine::Sequence FlyPlus5moveToTopBar();
  engine::Sequence BonusFlyEff(engine::Ref<Item> target);
  void PreWinAutoPlay();
  void OpenLosePopup();
  engine::Sequence PreWinAutoPlaySequence();
  engine::Sequence ShowWinPopup(float fTime);
  void ProgressTaptoSkip();
  std::vector<Item*> GetRandomItems(int number);
  std::vector<Item*> GetAllSpecialItems() const;
  int StoredBestScore(int level) const;
  // The top bar's moves counter, where the bonus stars and the five extra moves fly from and to.
  engine::Vec3 MovesCounterPosition();

  Board& board_;
  bool m_bSkipedLevelCompleteProgress = false;
  int m_iLevelScoreIfSkip = 0;
  int m_iBonusStatus = -1;
  int m_iCurBestScore = 0;
  bool levelEnded = false;
  int movesLeftAtCompletion = 0;
  int continuesBought = 0;
  std::string objPlus5MovesPrefab, objEffBonusPrefab;
  engine::ObjectHandle objTapToSkip, m_canvas, objTimeLineEnd, objCoinBar, objMenuRate, objBackGround;
  std::vector<std::pair<std::string, std::string>> scenePaths_;
};
