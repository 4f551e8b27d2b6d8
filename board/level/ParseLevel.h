#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "board/level/LevelData.h"

struct LevelParseResult {
  std::optional<LevelData> level;
  std::string error;  // on failure: "<source>: <what is wrong>", one line
  explicit operator bool() const { return level.has_value(); }
};

// Reads a level file's text. Takes the layout of the shipped levels (tileset tiles keyed by id,
// a flat properties object) and the one Tiled saves today (tiles and typed properties as arrays).
// `source` names the file in the error.
LevelParseResult ParseLevel(std::string_view text, std::string_view source);
