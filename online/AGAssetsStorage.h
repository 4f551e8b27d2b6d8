#pragma once
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

// One prepared app of the list; its fields stay empty until its picture's download ends.
struct AGAppItemInfo {
  std::string spriteSS;
  std::string strName;
  std::string strPack;
};

// The prepared items of the full-screen promotions: the other apps the list promotes that way, in list order.
// Rebuilt by each preparation of the list.
class AGAssetsStorage : public engine::Singleton<AGAssetsStorage> {
 public:
  std::vector<AGAppItemInfo> m_pStructItem;
  void Awake() override { ClaimInstance(); }
};
