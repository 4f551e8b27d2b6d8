/*
 * Turns a JSON text of level results into checked LevelScore records, one per level in ascending
 * order. ParseLevelList walks the array, reads each Level and Score through Number, and merges
 * repeats in a map. The first bad entry fails the whole list, so a caller gets no partial result.
 */
#include "server/game/LevelList.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

namespace server {
namespace {

std::optional<std::int64_t> Number(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  std::int64_t n = 0;
  // The whole text has to be one number: from_chars stops early on "12x" and does not accept the
  // sign of "+5", so both are refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<LevelScore>> ParseLevelList(std::string_view text, std::string& error) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::vector<LevelScore>{};
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_array()) {
    error = "json_levels is not a JSON array";
    return std::nullopt;
  }
  // Repeated levels count towards this limit too, as they are merged only further down.
  if (json.size() > static_cast<std::size_t>(kLevelCount)) {
    error = "json_levels has more entries than there are levels";
    return std::nullopt;
  }
  std::map<std::int64_t, std::int64_t> best;
  for (const auto& entry : json) {
    if (!entry.is_object() || !entry.contains("Level") || !entry.contains("Score")) {
      error = "a json_levels entry needs Level and Score";
      return std::nullopt;
    }
    auto level = Number(entry["Level"]);
    auto score = Number(entry["Score"]);
    if (!level || !score || *level < 0 || *level >= kLevelCount || *score < 0 || *score > kMaxScore) {
      error = "a json_levels entry has a Level or Score out of range";
      return std::nullopt;
    }
    // emplace leaves an existing entry alone: 500 then 300 for level 7 keeps 500, while 300 then
    // 500 is raised by the next line.
    auto [it, fresh] = best.emplace(*level, *score);
    if (!fresh && *score > it->second) it->second = *score;
  }
  std::vector<LevelScore> out;
  out.reserve(best.size());
  for (const auto& [level, score] : best) out.push_back({level, score});
  return out;
}

}  // namespace server
