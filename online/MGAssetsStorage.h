#pragma once
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

// One prepared app of the list; its fields stay empty until its picture's download ends.
struct MGAppItemInfo {
  std::string spriteIcon;
  std::string strName;
  std::string strDescription;
  std::string strPack;
};

// The prepared items of every row of the studio's app list, this game's own included: the more-games panel's
// rows. Rebuilt by each preparation of the list.
class MGAssetsStorage : public engine::Singleton<MGAssetsStorage> {
 public:
  std::vector<MGAppItemInfo> m_pStructItem;
  void Awake() override { ClaimInstance(); }
};
