/*
 * Shows three rankings, by level, stars and coins, built from lists the client already holds.
 * Start fills the player's own row for each tab, builds the rows of all three tabs and then
 * selects the default one. The tab index 0, 1 or 2 ties everything together: it picks the source
 * list, the sort key, the own row and the content in TabbedLists.
 */
#include "social/RankListController.h"

#include <algorithm>

#include "data/ClientGameController.h"
#include "engine/core/World.h"
#include "online/ScreenBindings.h"
#include "social/PlayerRows.h"
#include "ui/AnimatedButton.h"

namespace {

const std::vector<PlayerBasicInfor>* TopList(const ClientGameController& c, int t) {
  switch (t) {
    case 0:
      return &c.pList_UserTop10Level;
    case 1:
      return &c.pList_UserTop10Star;
    default:
      return &c.pList_UserTop10Coin;
  }
}

// Must use the same index order as TopList, or a tab would be sorted by another value than the one
// its list was made for.
int Key(const PlayerBasicInfor& p, int t) {
  return t == 0 ? p.iLevelActive : t == 1 ? p.iStar : p.iCoin;
}

}  // namespace

void RankListController::Configure(const nlohmann::json& settings) {
  paths_.Keep(settings);
  tabs.Configure(settings);
  // Clamped because it is used as a tab index: a setting of 5 opens tab 2, where OnClickBtn_Tab
  // would ignore it.
  m_iDefaultShow = std::clamp(settings.value("m_iDefaultShow", m_iDefaultShow), 0, 2);
}

void RankListController::Awake() {
  if (!ClaimInstance(false)) return;
  tabs.Bind(Object());
  const char* keys[3] = {"UserUnit_TopLevel", "UserUnit_TopStar", "UserUnit_TopCoin"};
  for (int t = 0; t < 3; ++t) paths_.Bind(Object(), keys[t], own_[t]);
  const engine::Ref<RankListController> self(this);
  tabs.ListenToTabs(*this, [self](int t) {
    if (RankListController* s = self.Get()) s->OnClickBtn_Tab(t);
  });
  ListenToButton(paths_.Find(Object(), "closeButton"), [self] {
    if (RankListController* s = self.Get()) s->OnClickBtn_Close_FriendsList();
  });
}

void RankListController::Start() {
  if (!IsInstance()) return;
  if (ClientGameController* c = engine::Find<ClientGameController>(); c && c->pMe) {
    const PlayerUserInfor& me = *c->pMe;
    const int stars = c->GetTotalStar();
    const int ranks[3] = {me.m_iUserLevelRank, me.m_iUserStarRank, me.m_iUserCoinRank};
    // All three own rows show the same record and star total; only the rank differs.
    for (int t = 0; t < 3; ++t)
      if (auto* row = engine::ComponentOf<UnitRankList>(own_[t])) row->SetUnitInfor(me, stars, ranks[t]);
  }
  for (int t = 0; t < 3; ++t) RebuildTab(t);
  // Selected after the rows exist, because Select also decides which rows near the view are
  // active.
  OnClickBtn_Tab(m_iDefaultShow);
}

void RankListController::RebuildTab(int t) {
  // Cleared before the lookup, so the tab ends up empty when there is no client controller.
  tabs.Clear(GetWorld(), t);
  const ClientGameController* c = engine::Find<ClientGameController>();
  if (!c) return;
  // A copy, since the sort must not reorder the list held by the client controller.
  std::vector<PlayerBasicInfor> sorted = *TopList(*c, t);
  // Equal keys keep the server's order.
  std::stable_sort(sorted.begin(), sorted.end(), [t](const PlayerBasicInfor& a, const PlayerBasicInfor& b) {
    return Key(a, t) > Key(b, t);
  });
  int rank = 1;
  for (const PlayerBasicInfor& p : sorted)
    if (engine::GameObject* row = tabs.AddRow(GetWorld(), t))
      if (auto* unit = row->GetComponent<UnitRankList>()) unit->SetUnitInfor(p, rank++);
}

void RankListController::OnClickBtn_Tab(int index) {
  if (index < 0 || index > 2) return;
  tabs.Select(index);
  for (int t = 0; t < 3; ++t) screen::SetActive(own_[t], t == index);
}

void RankListController::OnClickBtn_Close_FriendsList() {
  screen::ButtonSound();
  CloseScreen(Object());
}

void RankListController::UpdateFriendsList() {
  RebuildTab(0);
}
