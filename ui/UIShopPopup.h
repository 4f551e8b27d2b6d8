#pragma once
#include <string>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The coin shop's six packs as both shop popups show them: the coins of each and its price ("$"
// and the configured number). Buying is the shop's ShopManager on the same popup. Widgets are
// bound by path; the close button is a ClosePopupButton.
class UIShopPacks : public engine::Component {
 public:
  engine::ObjectHandle coin[6], cost[6];

  // "$4.99" for 4.99: the configured price as a plain decimal number.
  static std::string PriceText(float dollars);
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 protected:
  engine::ChildPaths paths_;
};

// The play scene's coin shop, with the balance on it.
class UIShopPopupPlay : public UIShopPacks {
 public:
  engine::ObjectHandle coinAmount;

  void UpdateCoinAmountLabel();
  void Awake() override;
  void Start() override;
};

// The map's coin shop, whose balance bar sits at the top edge of the screen.
class UIShopPopupMap : public UIShopPacks {
 public:
  engine::ObjectHandle topBar;

  void Awake() override;
  void Start() override;
};
