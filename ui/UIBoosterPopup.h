#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/level/BoardTypes.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The purchase popup of a booster whose stock is empty: which booster it is, what it does, and
// its two packs with their coin prices. One template serves every booster: whoever opens it sets
// `booster` before its first frame. The close button closes it and tells the listeners (the
// booster bar hands the board back to the player). Widgets are bound by path.
class UIBoosterPopup : public engine::Component {
 public:
  BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
  engine::ObjectHandle cost1, cost2;
  engine::ObjectHandle amount1, amount2, title, description, icon, closeButton;
  bool clicking = false;

  // The two prices of a booster (pack 1 or 2); 0 for a booster or pack outside the price list.
  static int Price(BOOSTER_TYPE booster, int package);
  void AddCloseListener(std::function<void()> listener) { onClose_.push_back(std::move(listener)); }
  void CloseButtonClick();
  void ButtonClickAudio();

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  struct Offer {
    std::string title, text, icon;
  };
  std::vector<std::pair<std::string, Offer>> offers_;  // by booster name
  std::vector<std::function<void()>> onClose_;
  engine::ChildPaths paths_;  // widget paths from the settings, bound when the object wakes
  bool closed_ = false;
};
