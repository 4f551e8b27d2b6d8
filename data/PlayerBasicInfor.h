#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which avatar set a player's picture comes from.
enum class AvatarType { AVATAR_ONLINE = 0, AVATAR_OFFILE = 1 };

// Another player as the game server describes them: a friend, a recommendation, a request or a
// ranking entry. Filled from server replies; never stored on the device.
struct PlayerBasicInfor {
  std::int32_t iIndex_Id = 0;
  std::optional<std::string> strId_Fb = "1111111111";  // nothing when the server sent no id
  std::string strName = "Player_00000";
  std::int32_t iLevelActive = 0;
  std::int32_t iStar = 0;
  std::int32_t iCoin = 50;
  std::int32_t iIndex_Icon = 12;
  std::string spriteAvata;  // picture resource to show
  // Friends only: score per level number as the server sends it, -1 = no score.
  std::vector<std::int32_t> arrLevelScore;
};
