#pragma once
#include <string>

#include "board/level/BoardTypes.h"
#include "engine/core/ChildPaths.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

class Board;

// The in-play booster bar: five buttons (single, row, column, rainbow, oven) with their stock,
// highlight while armed and a plus mark inviting a purchase. Widgets are children named by path
// in the scene settings.
class Booster : public engine::Singleton<Booster> {
 public:
  Board* board = nullptr;
  engine::ObjectHandle singleBooster, rowBooster, columnBooster, rainbowBooster, ovenBooster;
  engine::ObjectHandle singleActive, rowActive, columnActive, rainbowActive, ovenActive;
  engine::ObjectHandle singleAmount, rowAmount, columnAmount, rainbowAmount, ovenAmount;
  engine::ObjectHandle single_PlusBtn, row_PlusBtn, column_PlusBtn, rainbow_PlusBtn, oven_PlusBtn;
  std::string singleBoosterPopup, rowBoosterPopup, columnBoosterPopup, rainbowBoosterPopup, ovenBoosterPopup;

  void SingleBoosterClick() { Click(BOOSTER_TYPE::SINGLE_BREAKER); }
  void RowBoosterClick() { Click(BOOSTER_TYPE::ROW_BREAKER); }
  void ColumnBoosterClick() { Click(BOOSTER_TYPE::COLUMN_BREAKER); }
  void RainbowBoosterClick() { Click(BOOSTER_TYPE::RAINBOW_BREAKER); }
  void OvenBoosterClick() { Click(BOOSTER_TYPE::OVEN_BREAKER); }
  void ShowPopup(BOOSTER_TYPE type);
  void ActiveBooster(BOOSTER_TYPE type);
  void CancelBooster(BOOSTER_TYPE type);
  void BoosterComplete();
  void CheckAndSetPos();

  // Stock of an in-play booster, through the progress store.
  static int Stock(BOOSTER_TYPE type);
  static void SetStock(BOOSTER_TYPE type, int count);
  // The level from which a booster's button is shown.
  static int FirstLevel(BOOSTER_TYPE type);

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

 private:
  void Click(BOOSTER_TYPE type);
  void ShowStock(BOOSTER_TYPE type);
  engine::ObjectHandle& Button(BOOSTER_TYPE type);
  engine::ObjectHandle& Active(BOOSTER_TYPE type);
  engine::ObjectHandle& Amount(BOOSTER_TYPE type);
  engine::ObjectHandle& Plus(BOOSTER_TYPE type);
  std::string& Popup(BOOSTER_TYPE type);
  void SetOthersInteractable(BOOSTER_TYPE type, bool interactable);
  engine::ChildPaths paths_;  // the bar's widget paths, bound when it wakes
};
