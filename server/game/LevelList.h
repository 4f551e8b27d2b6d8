#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/GameRecords.h"

namespace server {

constexpr std::int64_t kLevelCount = 3000;
constexpr std::int64_t kMaxScore = 2147483647;

// The game's list of level results: a JSON array of {"Level": index, "Score": score}, numbers as
// JSON numbers or as texts of digits. An empty text is an empty list. A level named twice keeps its
// better score. Nullopt, with the reason, for anything else.
std::optional<std::vector<LevelScore>> ParseLevelList(std::string_view text, std::string& error);

}  // namespace server
