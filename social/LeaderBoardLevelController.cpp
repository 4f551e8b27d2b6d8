/*
 * Builds a strip of entries for the current level, one for the player and one for each friend with
 * a score there, sorted from best to worst. Showing the object rebuilds the strip from scratch and
 * hiding it clears it. Awake must have bound the container first. If the player stands fourth or
 * lower, a delayed sequence then shifts the strip by an amount that grows with the player's
 * position.
 */
#include "social/LeaderBoardLevelController.h"

#include <algorithm>

#include "board/level/PlayingLevel.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "social/PlayerRows.h"

void LeaderBoardLevelController::Configure(const nlohmann::json& settings) {
  paths_.Keep(settings);
  prefab_ = settings.value("prefUnitLeaderBoard", prefab_);
  entryWidth = settings.value("entryWidth", entryWidth);
}

void LeaderBoardLevelController::Awake() {
  paths_.Bind(Object(), "pObjParrentLB", content_);
  paths_.Bind(Object(), "m_pScroll", scroll_);
  awake_ = true;
}

void LeaderBoardLevelController::OnEnable() {
  // An enable that arrives before Awake is ignored, as the container is not bound yet.
  if (awake_) Show();
}

void LeaderBoardLevelController::OnDisable() {
  Clear();
}

void LeaderBoardLevelController::Clear() {
  // Stopped first, so that a pending scroll cannot move a strip that is being emptied or rebuilt.
  StopSequence("ScrollToMe");
  for (engine::ObjectHandle h : listUnitLB)
    if (engine::GameObject* o = h.Get()) GetWorld().Destroy(o);
  listUnitLB.clear();
  if (engine::GameObject* c = content_.Get()) {
    // Copied, because destroying children may change the container's own list during the loop.
    // This pass also removes children that Show did not make.
    const std::vector<engine::GameObject*> rest = c->Children();
    for (engine::GameObject* o : rest) GetWorld().Destroy(o);
  }
}

void LeaderBoardLevelController::Show() {
  Clear();
  const PlayingLevel* level = PlayingLevel::Find();
  m_iCurLevel = level ? level->Number() : 0;
  engine::GameObject* container = content_.Get();
  const engine::Prefab* prefab = prefab_.empty() ? nullptr : engine::Prefab::Get(prefab_);
  const ClientGameController* c = engine::Find<ClientGameController>();
  if (!container || !prefab || !c || !c->pMe || m_iCurLevel < 1) return;

  // Points at the controller's strings without copying them, so an entry must not be kept beyond
  // this call.
  struct Entry {
    const std::string* name;
    std::int32_t score;
    const std::string* picture;
    bool me;
  };
  std::vector<Entry> entries;
  const std::size_t at = static_cast<std::size_t>(m_iCurLevel);
  for (const PlayerBasicInfor& f : c->pList_UserFriends) {
    // Scores are indexed by level number, so level 7 needs at least 8 elements; -1 counts as no
    // score.
    if (f.arrLevelScore.size() < at + 1 || f.arrLevelScore[at] == -1) continue;
    entries.push_back({&f.strName, f.arrLevelScore[at], &f.spriteAvata, false});
  }
  entries.push_back({&c->pMe->strName, GameData::GetLevelScore(m_iCurLevel), &c->pMe->spriteAvata, true});
  // Creation order stays among equal scores: on a tie the player comes after the friends.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.score > b.score; });

  int mine = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    engine::GameObject* o = prefab->Instantiate(GetWorld(), container);
    o->SetLocalScale({1, 1, 1});
    if (auto* rect = o->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({entryWidth * static_cast<float>(k), 0});
    if (auto* entry = o->GetComponent<LeaderboardObjCtr>()) {
      entry->SetInfor(*entries[k].name, entries[k].score, *entries[k].picture, entries[k].me);
      entry->SetRank(static_cast<int>(k) + 1);
    }
    if (entries[k].me) mine = static_cast<int>(k);
    listUnitLB.push_back(o->Handle());
  }
  if (auto* rect = container->GetComponent<engine::RectTransform>()) {
    rect->sizeDelta.x = entryWidth * static_cast<float>(entries.size());
    rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
  }
  // mine counts from 0, so rank 4 is the first to scroll.
  if (mine >= 3) StartSequence(ScrollToMe(mine, static_cast<int>(entries.size())), "ScrollToMe");
}

engine::Sequence LeaderBoardLevelController::ScrollToMe(int position, int count) {
  co_await engine::Seconds(0.1);
  // Handles are resolved after the wait, since the strip may be gone by then. At position 4 of 10
  // entries 150 wide, p is 5/10 and x becomes -0.5 * 1500 = -750.
  auto* rect = engine::ComponentOf<engine::RectTransform>(content_);
  if (!rect || count <= 0) co_return;
  if (auto* scroll = engine::ComponentOf<engine::ScrollRect>(scroll_)) scroll->StopMovement();
  const float p = static_cast<float>(position + 1) / static_cast<float>(count);
  rect->SetAnchoredPosition({-p * rect->sizeDelta.x, rect->AnchoredPosition().y});
}
