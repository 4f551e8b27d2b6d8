#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// A player as the server keeps it; the defaults are those of a player created from a device id alone.
struct Player {
  std::int64_t indexId = 0;
  std::string imei;
  std::string idFb = "1111111111";  // the game's mark for "no social login"
  std::string name;
  std::int64_t level = 1;  // highest unlocked level
  std::int64_t star = 0;   // total stars
  std::int64_t coin = 0;
  std::int64_t indexIcon = 0;
  std::string boosterValue = "0v0v0v0v0v0v0v0";
};

struct LevelScore {
  std::int64_t level = 0;  // zero-based level index
  std::int64_t score = 0;
};

// Fields a request changes; the ones left empty stay as they are. The level only ever rises.
struct PlayerChanges {
  std::optional<std::string> idFb, name, boosterValue;
  std::optional<std::int64_t> level, star, coin, indexIcon;
};

struct PlayerWithLevels {
  Player player;
  std::vector<LevelScore> levels;
};

struct Rankings {
  std::vector<Player> topLevel, topStar, topCoin;
  std::int64_t levelRank = 0, starRank = 0, coinRank = 0;
};

struct PlayerBundle {
  Player player;
  Rankings ranks;
  std::vector<Player> recommended;
  std::vector<PlayerWithLevels> friends;
  std::vector<Player> waiting;
};

enum class FriendOutcome { Ok, Exist, NoExist, Error };

}  // namespace server
