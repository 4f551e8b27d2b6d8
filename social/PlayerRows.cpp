/*
 * Fills the rows of the ranking, friends, request and leaderboard lists from player data, and
 * handles the buttons that take a row off its list. Filling and waking both go through Bind, which
 * resolves the widget handles once, so a row can be filled before its Awake. Add and accept act on
 * the id stored by Show, mark the row as removed and hide it, and then have the friends screen
 * refresh its notification number.
 */
#include "social/PlayerRows.h"

#include "data/ClientGameController.h"
#include "data/PlayerUserInfor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "online/ScreenBindings.h"
#include "online/ServerGameController.h"
#include "social/FriendsListController.h"
#include "social/TabbedLists.h"
#include "ui/AnimatedButton.h"

namespace {

const engine::Color kGreen{0.1f, 0.55f, 0.12f, 1};

void SetTextColor(engine::ObjectHandle h, engine::Color c) {
  if (auto* t = engine::ComponentOf<engine::Text>(h)) t->color = c;
}

}  // namespace

void PlayerRow::Awake() {
  Bind();
}

// Virtual, so Show and Awake in this base class also find the widgets that a derived row adds. The
// flag makes every call after the first a no-op.
void PlayerRow::Bind() {
  if (bound_) return;
  bound_ = true;
  paths_.Bind(Object(), "txName", txName);
  paths_.Bind(Object(), "txLevel", txLevel);
  paths_.Bind(Object(), "txStar", txStar);
  paths_.Bind(Object(), "txCoin", txCoin);
  paths_.Bind(Object(), "ImgAvatar", ImgAvatar);
}

void PlayerRow::Show(std::int32_t id, const std::string& name, int level, int stars, int coins,
                     const std::string& picture) {
  Bind();
  m_iID = id;
  screen::SetText(txName, name);
  screen::SetText(txLevel, "Level " + std::to_string(level));
  screen::SetText(txStar, std::to_string(stars));
  screen::SetText(txCoin, std::to_string(coins));
  // An empty picture name leaves the sprite the row already has, such as the one from its
  // template.
  if (!picture.empty()) screen::SetSprite(ImgAvatar, picture);
}

void UnitRankList::Configure(const nlohmann::json& settings) {
  PlayerRow::Configure(settings);
  // Each entry keeps its position: with a non-string second entry, the first and third are still
  // read and the second keeps its old value.
  if (auto it = settings.find("pArrSpriteRank"); it != settings.end() && it->is_array())
    for (std::size_t k = 0; k < 3 && k < it->size(); ++k)
      if ((*it)[k].is_string()) pArrSpriteRank[k] = (*it)[k].get<std::string>();
}

void UnitRankList::Awake() {
  Bind();
}

void UnitRankList::Bind() {
  // The flag is tested before the base call because PlayerRow::Bind sets it. Tested afterwards, it
  // would already be true and txRank and ImgRank would never be bound.
  if (bound_) return;
  PlayerRow::Bind();
  paths_.Bind(Object(), "txRank", txRank);
  paths_.Bind(Object(), "ImgRank", ImgRank);
}

void UnitRankList::SetUnitInfor(const PlayerBasicInfor& player, int rank) {
  Show(player);
  SetRank(rank);
}

void UnitRankList::SetUnitInfor(const PlayerUserInfor& me, int stars, int rank) {
  Show(me.iIndex_Id, me.strName, me.iLevelActive, stars, me.iCoin, me.spriteAvata);
  SetRank(rank);
}

void UnitRankList::SetRank(int rank) {
  Bind();
  // Rank 2 shows pArrSpriteRank[1] and hides the number; rank 4 or 0 hides the medal and shows the
  // number. Testing the range first also keeps the array index within 0 to 2.
  const bool medal = rank >= 1 && rank <= 3;
  if (medal) screen::SetSprite(ImgRank, pArrSpriteRank[rank - 1]);
  screen::SetActive(ImgRank, medal);
  screen::SetActive(txRank, !medal);
  screen::SetText(txRank, std::to_string(rank));
}

void UnitFriendsList::Awake() {
  Bind();
}

void UnitFriendsList::Bind() {
  if (bound_) return;
  PlayerRow::Bind();
  paths_.Bind(Object(), "txRank", txRank);
}

void UnitFriendsList::SetInfor(const PlayerBasicInfor& p, int rank) {
  Show(p);
  screen::SetText(txRank, std::to_string(rank));
}

void UnitRecommendList::Awake() {
  PlayerRow::Awake();
  // The button holds a Ref instead of a bare pointer, so a click that comes after the row is gone
  // finds nothing and does nothing.
  const engine::Ref<UnitRecommendList> self(this);
  ListenToButton(paths_.Find(Object(), "btnAdd"), [self] {
    if (UnitRecommendList* r = self.Get()) r->OnClickBtn_Add();
  });
}

void UnitRecommendList::OnClickBtn_Add() {
  screen::ButtonSound();
  if (ClientGameController* c = engine::Find<ClientGameController>()) c->RemoveUserFromListRecommend(m_iID);
  // Hiding the object would not last by itself: TabbedLists::Cull switches rows near the view on
  // again unless this flag is set.
  removed = true;
  Object().SetActive(false);
  if (FriendsListController* screen = engine::Find<FriendsListController>()) screen->UpdateNotifNum();
}

void UnitAcceptList::Awake() {
  PlayerRow::Awake();
  const engine::Ref<UnitAcceptList> self(this);
  ListenToButton(paths_.Find(Object(), "btnOk"), [self] {
    if (UnitAcceptList* r = self.Get()) r->OnClickBtn_Ok();
  });
}

void UnitAcceptList::OnClickBtn_Ok() {
  screen::ButtonSound();
  if (ServerGameController* server = engine::Find<ServerGameController>())
    server->SVF_SendAcceptFriendFromID(m_iID);
  if (ClientGameController* c = engine::Find<ClientGameController>()) c->RemoveUserFromListWaitAccept(m_iID);
  removed = true;
  Object().SetActive(false);
  // Comes last, when the request has already been taken off the client's waiting list.
  if (FriendsListController* screen = engine::Find<FriendsListController>()) screen->UpdateNotifNum();
}

void LeaderboardObjCtr::Awake() {
  Bind();
}

void LeaderboardObjCtr::Bind() {
  if (bound_) return;
  bound_ = true;
  paths_.Bind(Object(), "txName", txName);
  paths_.Bind(Object(), "txScore", txScore);
  paths_.Bind(Object(), "txRank", txRank);
  paths_.Bind(Object(), "IconAvata", IconAvata);
  // A missing path or child leaves that medal's handle empty, while the other medals keep their
  // own index.
  if (auto it = paths_.Settings().find("objRank"); it != paths_.Settings().end() && it->is_array())
    for (std::size_t k = 0; k < 3 && k < it->size(); ++k)
      if ((*it)[k].is_string())
        if (engine::GameObject* o = Object().FindChild((*it)[k].get<std::string>())) objRank[k] = o->Handle();
}

void LeaderboardObjCtr::SetInfor(const std::string& name, std::int32_t score, const std::string& picture,
                                 bool isMe) {
  Bind();
  m_iScore = score;
  m_bIsMe = isMe;
  screen::SetText(txName, name);
  screen::SetText(txScore, std::to_string(score));
  if (!picture.empty()) screen::SetSprite(IconAvata, picture);
  if (isMe) {
    SetTextColor(txName, kGreen);
    SetTextColor(txScore, kGreen);
  }
}

void LeaderboardObjCtr::SetRank(int rank) {
  Bind();
  m_iRank = rank;
  screen::SetText(txRank, std::to_string(rank));
  // At most one medal is on: rank 2 activates objRank[1] and switches the other two off, and the
  // number shows only outside 1 to 3.
  for (int k = 0; k < 3; ++k) screen::SetActive(objRank[k], rank == k + 1);
  screen::SetActive(txRank, rank < 1 || rank > 3);
}
