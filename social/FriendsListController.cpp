/*
 * Fills the three tabs of the friends screen from the lists held by ClientGameController: index 0
 * is friends, 1 recommended players, 2 waiting requests, and the same numbering runs through rows,
 * labels and empty-tab texts. Awake binds objects and callbacks, then Start picks a tab and builds
 * the rows. When the server controller reports a change, rows and labels are rebuilt from those
 * lists. The badge component at the end works alone, by polling the count of waiting requests.
 */
#include "social/FriendsListController.h"

#include <algorithm>

#include "data/ClientGameController.h"
#include "engine/core/World.h"
#include "online/ScreenBindings.h"
#include "online/ServerGameController.h"
#include "social/PlayerRows.h"
#include "ui/AnimatedButton.h"

void FriendsListController::Configure(const nlohmann::json& settings) {
  paths_.Keep(settings);
  tabs.Configure(settings);
}

void FriendsListController::Awake() {
  // Only the object that claims the singleton goes on to bind and listen; Start and OnDestroy test
  // IsInstance for the same reason.
  if (!ClaimInstance(false)) return;
  tabs.Bind(Object());
  paths_.Bind(Object(), "emptyText", emptyText_);
  // The callbacks hold a Ref and not a bare this, because they can be called after the screen has
  // gone; Get then gives null and the call does nothing.
  const engine::Ref<FriendsListController> self(this);
  tabs.ListenToTabs(*this, [self](int t) {
    if (FriendsListController* s = self.Get()) s->OnClickBtn_Tab(t);
  });
  ListenToButton(paths_.Find(Object(), "sendButton"), [self] {
    if (FriendsListController* s = self.Get()) s->SendRequestAndReload();
  });
  ListenToButton(paths_.Find(Object(), "closeButton"), [self] {
    if (FriendsListController* s = self.Get()) s->OnClickBtn_Close_FriendsList();
  });
  // The server's answers to an accept and to a sending of requests change the lists under the
  // open screen.
  if (ServerGameController* server = engine::Find<ServerGameController>())
    server->onFriendsListChanged = [self] {
      if (FriendsListController* s = self.Get()) {
        s->UpdateFriendsList();
        s->UpdateNotifNum();
      }
    };
}

void FriendsListController::OnDestroy() {
  // A duplicate that never claimed the instance must not clear the callback the real one
  // installed.
  if (!IsInstance()) return;
  if (ServerGameController* server = ServerGameController::instance) server->onFriendsListChanged = nullptr;
}

void FriendsListController::Start() {
  if (!IsInstance()) return;
  const ClientGameController* c = engine::Find<ClientGameController>();
  // With 6 friends tab 0 opens, with 5 tab 1; without the controller it is tab 1 too.
  m_iDefaultShow = c && c->pList_UserFriends.size() >= kFriendsForFriendsTab ? 0 : 1;
  OnClickBtn_Tab(m_iDefaultShow);
  RebuildAll();
}

void FriendsListController::RebuildAll() {
  for (int t = 0; t < 3; ++t) RebuildTab(t);
  UpdateNotifNum();
}

void FriendsListController::RebuildTab(int t) {
  // Cleared before the controller is looked up, so a tab ends empty rather than stale if there is
  // none.
  tabs.Clear(GetWorld(), t);
  const ClientGameController* c = engine::Find<ClientGameController>();
  if (!c) return;
  const std::vector<PlayerBasicInfor>& list = t == 0   ? c->pList_UserFriends
                                              : t == 1 ? c->pList_UserRecommend
                                                       : c->pList_UserWaitForAccept;
  int rank = 1;
  for (const PlayerBasicInfor& p : list) {
    engine::GameObject* row = tabs.AddRow(GetWorld(), t);
    if (!row) break;
    // Ranks start at 1 in list order and advance only for rows that have a UnitFriendsList.
    if (auto* f = row->GetComponent<UnitFriendsList>())
      f->SetInfor(p, rank++);
    else if (auto* any = row->GetComponent<PlayerRow>())
      any->Show(p);
  }
}

void FriendsListController::OnClickBtn_Tab(int index) {
  if (index < 0 || index > 2) return;
  screen::ButtonSound();
  tabs.Select(index);
  ShowEmptyLine();
}

void FriendsListController::SendRequestAndReload() {
  screen::ButtonSound();
  const ClientGameController* c = engine::Find<ClientGameController>();
  ServerGameController* server = engine::Find<ServerGameController>();
  // With nobody picked, no request goes out.
  if (!c || !server || c->pList_UserAddFriends.empty()) return;
  server->SVF_SendRequestFriendFromListAndReload();
}

void FriendsListController::UpdateFriendsList() {
  RebuildTab(0);
  // The reload after a sending of requests replaces the other two lists as well.
  RebuildTab(1);
  RebuildTab(2);
  ShowEmptyLine();
}

void FriendsListController::UpdateNotifNum() {
  const ClientGameController* c = engine::Find<ClientGameController>();
  if (!c) return;
  tabs.SetLabel(0, "Friends (" + std::to_string(c->pList_UserFriends.size()) + ")");
  tabs.SetLabel(1, "Recommend (" + std::to_string(c->pList_UserRecommend.size()) + ")");
  tabs.SetLabel(2, "Request (" + std::to_string(c->pList_UserWaitForAccept.size()) + ")");
  for (int t = 0; t < 3; ++t) tabs.Relayout(t);
  ShowEmptyLine();
}

void FriendsListController::ShowEmptyLine() {
  const ClientGameController* c = engine::Find<ClientGameController>();
  const int t = tabs.selected;
  // A negative selection would index outside kEmpty.
  if (!c || t < 0) return;
  const std::size_t n = t == 0   ? c->pList_UserFriends.size()
                        : t == 1 ? c->pList_UserRecommend.size()
                                 : c->pList_UserWaitForAccept.size();
  static const char* kEmpty[3] = {"No friends yet: add players from Recommend or by their ID",
                                  "No players to recommend right now", "No friend requests waiting"};
  screen::SetText(emptyText_, n == 0 ? kEmpty[t] : "");
}

void FriendsListController::OnClickBtn_Close_FriendsList() {
  screen::ButtonSound();
  CloseScreen(Object());
}

void FriendButtonNotif::Awake() {
  paths_.Bind(Object(), "pObjNotif", pObjNotif);
  paths_.Bind(Object(), "txWaitAcceptNotif", txWaitAcceptNotif);
  UpdateStatus();
}

void FriendButtonNotif::Update() {
  const ClientGameController* c = ClientGameController::instance;
  if (c && c->GET_NumberWaitForAccept() != shown_) UpdateStatus();
}

void FriendButtonNotif::UpdateStatus() {
  const ClientGameController* c = ClientGameController::instance;
  // Without the controller the count is 0, which hides the badge. Storing it in shown_ keeps
  // Update from redrawing until the number differs. A count of 99 shows as 99, 100 as 99+.
  shown_ = c ? c->GET_NumberWaitForAccept() : 0;
  screen::SetActive(pObjNotif, shown_ > 0);
  screen::SetText(txWaitAcceptNotif, shown_ > 99 ? "99+" : std::to_string(shown_));
}
