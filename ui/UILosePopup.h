#pragma once
#include <functional>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The lose popup: the player's coins and the ways on. Continue with five more moves for coins
// (each continue in one play of a level costs more than the last), skip the level for coins,
// replay it from the map, or give up. The continue by video stays hidden until adverts exist.
// The board that opens the popup hands it its continue and its storing of a skipped level as a
// loss (SetBoardActions), and how many continues this play has bought. Widgets are bound by path.
class UILosePopup : public engine::Component {
 public:
  engine::ObjectHandle toMap;  // the object whose scene transition leads to the map
  engine::ObjectHandle keepCost, skipCost, coinText;
  engine::ObjectHandle videoFreeCoinPopup;  // free-coins popup's opener, when there is one
  engine::ObjectHandle btnReplayPos1, btnReplayPos2, objTextVideoReward, objBtnVideoReward;
  engine::ObjectHandle keepButton, skipButton, replayButton, replayButton2, exitButton;
  int LevelName = 0;

  // The price of the next continue after `bought` continues in this play of the level.
  static int KeepPlayingCost(int bought);
  // What the board does for a bought continue and for a skip (store the result as a loss).
  void SetBoardActions(std::function<void()> onContinue, std::function<void()> onSkip, int continuesBought);

  void KeepButtonClick();
  void SkipButtonClick();
  void ReplayButtonClick();
  void ExitButtonClick();
  // A rewarded video is ready to show (never, until the advert controller comes).
  bool CheckVideoRewardAvailable() const;
  void UpdateCoinText();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void ShowPrices();
  void NotEnoughCoins(engine::ObjectHandle price);
  void GoToMap();
  engine::ChildPaths paths_;
  std::function<void()> onContinue_, onSkip_;
  int continuesBought_ = 0;
  bool leaving_ = false;
};
