#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

// The win popup: the level, the stars of the result filled in one after another, the score
// counted up, the best score or a new record, and the three-star coin bonus. The board that
// opens it hands it the stored result before its first frame (SetResult). Widgets are bound by
// path (children of the popup).
class UIWinPopup : public engine::Component {
 public:
  engine::ObjectHandle txCurLevel, txCurScore1, txCurScore2, txBestScore;
  engine::ObjectHandle objGroupCurScore, objGroupBestScore, objImgNewRecord;
  engine::ObjectHandle bonusText, buttonText;
  engine::ObjectHandle star1, star2, star3, star1_active, star2_active, star3_active;
  engine::ObjectHandle objFireWork;
  // The coin bar of the play scene ("CoinBar/Coin Amount", "CoinBar/BtnShopCoin"): its counter,
  // and its button, where the bonus coins fly; the flying coin's template and the flights' parent.
  engine::ObjectHandle coinText, objTargetCoin, objCoin, objCoinTrans;
  float duration = 0.25f;           // the coin counter's count
  std::string coinPrefab;           // the flying coin
  engine::ObjectHandle toMap;       // the object whose scene transition leads to the map
  engine::ObjectHandle nextButton;  // sets the next level's popup to open on the map, then goes there
  int m_iBestScore = 0, m_iCurScore = 0;
  float fAnimationTime = 1;
  float fDesiredNumber = 0, fInitialNumber = 0, fCurrentNumber = 0;

  // The level's result: its number, the score of this play and its stars, the best score
  // stored before the play, and whether the three-star bonus was given now (0) or not (1, -1).
  void SetResult(int level, int score, int stars, int bestScore, int bonusStatus);
  // The next button: the map opens the next level's popup on arrival (not across a world's end).
  void MapAutoPopup();
  void OnClickBtn_Next();
  // "N0": the whole number with thousands separators (12,000).
  static std::string FormatNumber(long long value);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence ShowStars();
  void ShowNewRecord();
  void ShowCurScore();
  void ShowScores();
  engine::Sequence SetNumberValue(float value, float delay);
  engine::Sequence AddToNumber(float value, float delay);
  engine::Sequence FireWork(float delay);
  engine::Sequence CoinFlights();
  engine::Sequence FlyTargetToTopBar();
  engine::Sequence StartUpdateNumberCoin(int from, int to);
  void FindCoinBar();
  void ShowNumber();
  engine::ChildPaths paths_;  // widget paths from the settings, bound when the object wakes
  int level_ = 0, stars_ = 0, bonusStatus_ = -1;
  bool leaving_ = false;
  int coinListener_ = 0;  // the next button was pressed: a second press starts no second fade
};
