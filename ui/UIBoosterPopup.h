#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/level/BoardTypes.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

// The purchase popup of a booster whose stock is empty: which booster it is, what it does, and
// its two packs with their coin prices. Each booster's template names its booster; an opener may
// also set `booster` before the first frame. Buying a pack takes its coins and sets the stock to
// the pack's size; for a pre-level booster the level popup then chooses it, for an in-play one the
// purchase listeners (the booster bar) arm it. The close button closes the popup and tells the
// close listeners (the booster bar hands the board back to the player). Widgets are bound by path.
class UIBoosterPopup : public engine::Component {
 public:
  BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
  engine::ObjectHandle cost1, cost2;
  engine::ObjectHandle amount1, amount2, title, description, icon, closeButton, buyButton1, buyButton2;
  engine::ObjectHandle scriptNumberCoin;    // the coin balance label
  engine::ObjectHandle videoFreeCoinPopup;  // the free-coins popup's opener, when there is one
  bool clicking = false;

  // The two prices of a booster (pack 1 or 2); 0 for a booster or pack outside the price list.
  static int Price(BOOSTER_TYPE booster, int package);
  // Buys pack 1 or 2: at most one purchase a second; too few coins opens the free-coins popup.
  void BuyButtonClick(int package);
  // Told the new stock after a purchase (before the popup closes).
  void AddPurchaseListener(std::function<void(int stock)> listener) { onBuy_.push_back(std::move(listener)); }
  void AddCloseListener(std::function<void()> listener) { onClose_.push_back(std::move(listener)); }
  void CloseButtonClick();
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence ClearClicking();
  void NotEnoughCoins(int package);
  struct Offer {
    std::string title, text, icon;
  };
  std::vector<std::pair<std::string, Offer>> offers_;  // by booster name
  std::vector<std::function<void()>> onClose_;
  std::vector<std::function<void(int)>> onBuy_;
  engine::ChildPaths paths_;  // widget paths from the settings, bound when the object wakes
  bool closed_ = false;
};
