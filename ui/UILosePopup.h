#pragma once
#include <functional>
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The lose popup: the player's coins and the ways on. Continue with five more moves for coins
// (each continue in one play of a level costs more than the last), skip the level for coins,
// replay it from the map, or give up; with a rewarded video ready, five moves for watching it.
// The board that opens the popup hands it its continue and its storing of a skipped level as a
// loss (SetBoardActions), how many continues this play has bought and the targets left (for the
// loss's analytics event). Widgets are bound by path.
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
  void SetBoardActions(std::function<void()> onContinue, std::function<void()> onSkip, int continuesBought,
                       std::string targetsLeft = {});

  void KeepButtonClick();
  void SkipButtonClick();
  void ReplayButtonClick();
  void ExitButtonClick();
  // A rewarded video of either network is ready to show.
  bool CheckVideoRewardAvailable() const;
  // The video button, and the advert controller's two outcomes of its video.
  void ShowRewardAds();
  void ActionRevive_AfterClickAdsOK();
  void ActionRevive_AfterClickAdsSkip();
  void UpdateCoinText();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void ShowPrices();
  void GoToMap();
  engine::ChildPaths paths_;
  std::function<void()> onContinue_, onSkip_;
  int continuesBought_ = 0;
  std::string targetsLeft_;
  bool leaving_ = false;
};
