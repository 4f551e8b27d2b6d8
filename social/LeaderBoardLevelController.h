#pragma once
#include <vector>

#include "engine/core/ChildPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

// The level leaderboard: a horizontal strip ranking the player and the player's friends by their
// best score on the level the level loader holds. Rebuilt on every showing from the lists as they
// are then; emptied when hidden.
//
// Settings: "prefUnitLeaderBoard" (entry template resource), "pObjParrentLB" (entry container, the
// scroll content), "m_pScroll" (the horizontal scroll view), "entryWidth" (canvas units an entry
// takes, default 150).
class LeaderBoardLevelController : public engine::Component {
 public:
  int m_iCurLevel = 0;
  float entryWidth = 150;
  std::vector<engine::ObjectHandle> listUnitLB;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Builds the strip for the level held now (OnEnable calls it).
  void Show();
  void Clear();

 private:
  engine::Sequence ScrollToMe(int position, int count);
  engine::ChildPaths paths_;
  std::string prefab_;
  engine::ObjectHandle content_, scroll_;
  bool awake_ = false;
};
