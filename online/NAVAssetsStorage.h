#pragma once
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

// One prepared app of the list; its fields stay empty until its picture's download ends.
struct NAVAppItemInfo {
  std::string spriteSS;
  std::string strName;
  std::string strPack;
};

// The prepared items of the native promotions: the other apps the list promotes that way, in list order.
// Rebuilt by each preparation of the list.
class NAVAssetsStorage : public engine::Singleton<NAVAssetsStorage> {
 public:
  std::vector<NAVAppItemInfo> m_pStructItem;
  void Awake() override { ClaimInstance(); }
};
