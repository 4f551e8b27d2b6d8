#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Singleton.h"
#include "social/TabbedLists.h"

// The ranking screen: players ranked by highest unlocked level, total stars and coins, each tab the
// server's top list, and below it the player's own row with the rank the server reported. It only
// reads what the profile coordinator holds; nothing is asked of the server.
//
// Settings: those of TabbedLists, "m_iDefaultShow", "UserUnit_TopLevel", "UserUnit_TopStar",
// "UserUnit_TopCoin" (the own rows, UnitRankList objects), "closeButton".
class RankListController : public engine::Singleton<RankListController> {
 public:
  int m_iDefaultShow = 0;
  TabbedLists tabs;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;

  void OnClickBtn_Tab(int index);
  void OnClickBtn_Close_FriendsList();
  // Rebuilds the rows of the level tab from the coordinator's list.
  void UpdateFriendsList();
  void RebuildTab(int t);

 private:
  engine::ChildPaths paths_;
  engine::ObjectHandle own_[3];
};
