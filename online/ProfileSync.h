#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "data/PlayerBasicInfor.h"

class ClientGameController;

// What the profile coordinator (ClientGameController) does with the game server's replies: the
// player's own record filled from the server, the lists of other players, the online avatar set
// and the player's social picture. Every operation works on the coordinator in service and does
// nothing without one. Replies are applied as they come, one at a time, on the main thread.
class ProfileSync {
 public:
  // The record from the server's own player object (the reply of a creation); without an object,
  // only zeroed level arrays (when there are none yet) and the built-in avatar. The server's
  // values replace the local ones; levels in its "json_levels" take the server's score with the
  // stars that score earns and the synchronisation mark. The caller writes the files.
  static void SetPlayerInfor_Me_FromJson(const nlohmann::json* me);
  // Appends the bundle's players to the lists (at most 10 recommendations), takes the ranks and the
  // changes the server asks for ("InforUserChange"), and writes both profile files.
  static void SetPlayerInfor_All_FromJson(const nlohmann::json& bundle);
  static void SetPlayerInfor_FriendsList_FromJson(const nlohmann::json& reply);
  static void AddAFriendToList(const nlohmann::json& reply);
  // After friend requests were sent: the picked, recommended and waiting players are replaced by
  // the reply's recommendations (at most 10) and waiting players.
  static void ReloadAfterFriendRequests(const nlohmann::json& reply);

  // The summary of another player from a list entry; a friend's also carries the level scores.
  static PlayerBasicInfor ReadSummary(const nlohmann::json& entry, bool isFriend);
  // The stars `score` earns on the level of zero-based index `levelIndex`, by its level file's
  // thresholds; nothing when the level file cannot be read.
  static std::optional<std::uint8_t> LoadLevelScoreStar(int levelIndex, std::int32_t score);

  // Replaces the online avatar set with pictures downloaded from the links (an array of objects
  // with "avatar_link"); a failed download takes the built-in picture of its index. Nothing waits
  // for them: a slot is empty until its download ends.
  static void SET_OnlineAvatarFromJson(const nlohmann::json* links);
  // Asks the social service for the picture of the player's social id; it becomes the player's
  // avatar when it arrives.
  static void LoadAvataSprite_pMe_fb();
};
