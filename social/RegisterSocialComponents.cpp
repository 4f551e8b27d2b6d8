/*
 * Registers the social screens' controllers and row types with the engine's component registry, so
 * that they can be created by name.
 */
#include "social/RegisterSocialComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "social/FriendsListController.h"
#include "social/LeaderBoardLevelController.h"
#include "social/MyInforController.h"
#include "social/PlayerRows.h"
#include "social/QRController.h"
#include "social/RankListController.h"

void RegisterSocialComponents() {
  using engine::ComponentRegistry;
  // The string is the name that scenes and templates refer to, so it must stay as it is when a
  // class is renamed. PlayerRow is left out: only the rows derived from it are registered.
  ComponentRegistry::Register<RankListController>("RankListController");
  ComponentRegistry::Register<UnitRankList>("UnitRankList");
  ComponentRegistry::Register<LeaderBoardLevelController>("LeaderBoardLevelController");
  ComponentRegistry::Register<LeaderboardObjCtr>("LeaderboardObjCtr");
  ComponentRegistry::Register<FriendsListController>("FriendsListController");
  ComponentRegistry::Register<UnitFriendsList>("UnitFriendsList");
  ComponentRegistry::Register<UnitRecommendList>("UnitRecommendList");
  ComponentRegistry::Register<UnitAcceptList>("UnitAcceptList");
  ComponentRegistry::Register<FriendButtonNotif>("FriendButtonNotif");
  ComponentRegistry::Register<MyInforController>("MyInforController");
  ComponentRegistry::Register<QRController>("QRController");
}
