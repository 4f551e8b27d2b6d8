#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

// The buy buttons of a coin-shop popup: a press asks the in-app store for that pack, one press a
// second at most. What the purchase credits is InAppManager's; the coin labels follow the balance
// by themselves (NumberCoin).
class ShopManager : public engine::Component {
 public:
  static inline thread_local ShopManager* instance = nullptr;  // the first shop open
  bool clicking = false;
  engine::ObjectHandle packButton[6];

  void BuyButtonClick(int pack);
  // Shows the balance on every coin label of the screen.
  void UpdateCoinAmountLabel();
  // The coins of a first social login.
  void SocialLoginPlusCoin();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence ClearClicking();
  engine::ChildPaths paths_;
};

// The booster inventory popup of the map: the stock of each of the eight boosters. (Its close
// button is a ClosePopupButton.)
class Package : public engine::Component {
 public:
  engine::ObjectHandle singleBreaker, rowBreaker, colBreaker, rainbowBreaker, ovenBreaker, beginFiveMoves,
      beginRainbow, beginBombBreaker;

  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::ChildPaths paths_;
};
