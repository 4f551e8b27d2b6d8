/*
 * Builds the JSON objects and lists that describe players in replies. SummaryJson gives the shared
 * part, which OwnPlayerJson and FriendJson extend, and the plural forms apply a builder to each
 * player. ordered_json keeps members in the order they are added, so moving a line changes the
 * reply text.
 */
#include "server/game/PlayerJson.h"

namespace server {

using nlohmann::ordered_json;

ordered_json SummaryJson(const Player& p) {
  return {{"index_id", p.indexId}, {"id_fb", p.idFb}, {"name", p.name},           {"level", p.level},
          {"star", p.star},        {"coin", p.coin},  {"index_icon", p.indexIcon}};
}

ordered_json OwnPlayerJson(const PlayerWithLevels& pw, const std::string& synched) {
  ordered_json j = SummaryJson(pw.player);
  j["booster_value"] = pw.player.boosterValue;
  // Made an array up front, so a player without levels yields [] instead of null.
  ordered_json levels = ordered_json::array();
  for (const auto& l : pw.levels) levels.push_back({{"Level", l.level}, {"Score", l.score}});
  j["json_levels"] = std::move(levels);
  j["level_synch_result"] = synched;
  return j;
}

ordered_json FriendJson(const PlayerWithLevels& pw) {
  ordered_json j = SummaryJson(pw.player);
  ordered_json scores = ordered_json::array();
  // Index 0 goes out as level 1 here, whereas OwnPlayerJson sends the plain index under
  // capitalised names.
  for (const auto& l : pw.levels) scores.push_back({{"level", l.level + 1}, {"score", l.score}});
  j["level_score"] = std::move(scores);
  return j;
}

ordered_json SummariesJson(const std::vector<Player>& players) {
  ordered_json out = ordered_json::array();
  for (const auto& p : players) out.push_back(SummaryJson(p));
  return out;
}

ordered_json FriendsJson(const std::vector<PlayerWithLevels>& players) {
  ordered_json out = ordered_json::array();
  for (const auto& p : players) out.push_back(FriendJson(p));
  return out;
}

std::string JoinLevels(const std::vector<std::int64_t>& levels) {
  std::string out;
  for (auto l : levels) {
    if (!out.empty()) out += ',';
    out += std::to_string(l);
  }
  return out;
}

}  // namespace server
