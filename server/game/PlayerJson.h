#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/storage/GameRecords.h"

namespace server {

// The reply forms the game reads, members in the order it lists them. A player's device id is
// never part of any of them.
nlohmann::ordered_json OwnPlayerJson(const PlayerWithLevels& player, const std::string& synched);
nlohmann::ordered_json SummaryJson(const Player& player);
// A friend's summary with its scores, keyed by level number (index + 1).
nlohmann::ordered_json FriendJson(const PlayerWithLevels& player);
nlohmann::ordered_json SummariesJson(const std::vector<Player>& players);
nlohmann::ordered_json FriendsJson(const std::vector<PlayerWithLevels>& players);
// "0,4,9".
std::string JoinLevels(const std::vector<std::int64_t>& levels);

}  // namespace server
