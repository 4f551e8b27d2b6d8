#pragma once
#include "engine/core/ChildPaths.h"
#include "engine/core/Singleton.h"
#include "social/TabbedLists.h"

// The friends screen: friends, recommended players and incoming requests. "add" on a recommended
// row picks the player; the send button sends one request for everyone picked; "OK" on a request
// accepts it. Lists come from the profile coordinator; replies come back into it.
//
// Settings: those of TabbedLists, "sendButton", "closeButton", "emptyText" (a line shown over an
// empty tab).
class FriendsListController : public engine::Singleton<FriendsListController> {
 public:
  // Fewer friends than this: the screen opens on the recommended players.
  static constexpr std::size_t kFriendsForFriendsTab = 6;
  int m_iDefaultShow = 1;
  TabbedLists tabs;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnClickBtn_Tab(int index);
  void SendRequestAndReload();
  void UpdateFriendsList();
  void UpdateNotifNum();
  void OnClickBtn_Close_FriendsList();
  // Rebuilds every tab from the lists as they are now.
  void RebuildAll();

 private:
  void RebuildTab(int t);
  void ShowEmptyLine();
  engine::ChildPaths paths_;
  engine::ObjectHandle emptyText_;
};

// The badge on the map's friends button: the number of requests waiting, hidden at 0.
// Settings: "pObjNotif" (the badge), "txWaitAcceptNotif" (its number).
class FriendButtonNotif : public engine::Component {
 public:
  void Configure(const nlohmann::json& settings) override { paths_.Keep(settings); }
  void Awake() override;
  // The coordinator's list changes without telling anyone; the badge looks each frame (one size
  // comparison) rather than be told by every screen that touches the list.
  void Update() override;
  void UpdateStatus();

 private:
  engine::ChildPaths paths_;
  engine::ObjectHandle pObjNotif, txWaitAcceptNotif;
  int shown_ = -1;
};
