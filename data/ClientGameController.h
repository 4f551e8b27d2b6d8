#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerBasicInfor.h"
#include "data/PlayerUserInfor.h"
#include "engine/core/Singleton.h"

// The profile coordinator: owns the local player record and the lists of other players the social
// screens show. It lives for the whole run. What it does with game-server replies comes with the
// game-server client; here is what the record needs from the start.
class ClientGameController : public engine::Singleton<ClientGameController> {
 public:
  // The local player record, made when the coordinator wakes (defaults and this device's id, the
  // sound switches from the device-settings file). Filling it from the profile files or from the
  // server is the start-up sequence's business.
  std::unique_ptr<PlayerUserInfor> pMe;

  // Other players, in the order the server sent them. Filled once per run; never stored.
  std::vector<PlayerBasicInfor> pList_UserFriends;
  std::vector<PlayerBasicInfor> pList_UserRecommend;
  std::vector<PlayerBasicInfor> pList_UserWaitForAccept;
  std::vector<PlayerBasicInfor> pList_UserTop10Level;
  std::vector<PlayerBasicInfor> pList_UserTop10Star;
  std::vector<PlayerBasicInfor> pList_UserTop10Coin;
  std::vector<PlayerBasicInfor> pList_UserAddFriends;

  // Avatar pictures (sprite resources) by avatar index: the built-in set and the online set,
  // both scene settings; the online set is replaced when the server's avatar links arrive.
  std::vector<std::string> arrSpriteAvatarOffline;
  std::vector<std::string> arrSpriteAvatarOnline;

  void Configure(const nlohmann::json& settings) override;
  void Awake() override;

  // The local half of the start-up: with no player data file yet, a new record with zeroed level
  // arrays is written; otherwise the record is read from the profile files. The game-server client
  // adds the network steps around it. True when the record came from the files.
  bool LoadOrCreateLocalProfile();

  // The level results the server does not hold yet: every zero-based level index with a score and
  // no synchronisation mark, ascending, as the JSON text the server reads
  // ([ {"Level":"0", "Score":"5000"}, ... ]); nothing when there is none.
  std::optional<std::string> GET_pMeJsonLevelsNotSynch() const;
  // Marks the zero-based level indices the server confirmed ("0,4", ",3,7,", or one index) as
  // synchronised and rewrites the level file. In a list only indices with a score count; a single
  // index is marked whatever its score. An empty text does nothing.
  void SET_pMeLevelSynchedFromString(std::string_view text);

  // Moves the first recommended player with this id to the end of the players picked for friend
  // requests.
  void RemoveUserFromListRecommend(std::int32_t id);
  void RemoveUserFromListWaitAccept(std::int32_t id);
  int GET_NumberWaitForAccept() const;
  std::string GetMeIndexID() const;

  // Stars of levels 1..GameData::GetLevelActive().
  int GetTotalStar();
  // The player's own entries in the three top-ten lists take the record's level, stars and coins.
  void UPDATE_pMeRankIfExist();
  // pMe's picture: index iIndex_Icon of the online set when asked for and that set is complete (20
  // pictures), else of the built-in set; none for an index either set lacks.
  void SET_AvatarFor_Me(AvatarType kind);
};
