#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board/level/LevelData.h"
#include "board/level/PlayingLevel.h"
#include "engine/core/Singleton.h"

struct LevelLoadResult {
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
  explicit operator bool() const { return Ok(); }
};

// The level being played, kept across scene loads (the first loader wins; a later one destroys
// its own object). The world map sets `level` and loads it; the board builds itself from the
// fields inherited from LevelData. A load that fails logs one error line and leaves the previous
// level's data untouched.
class LevelLoader : public engine::Singleton<LevelLoader>, public LevelData, public PlayingLevel {
 public:
  int Number() const override { return level; }
  const LevelData& Data() const override { return *this; }
  bool IsGameLevel() const override { return fromGameLevels_; }
  int level = 0;  // number of the level to load: resource "Levels/<level>"
  // A level has been loaded (the map or a tool loaded it before the play scene opened).
  bool HasLevel() const { return loaded_; }

  void Awake() override;
  void Configure(const nlohmann::json& settings) override;

  // Loads the resource "Levels/<level>". `debug` changes nothing.
  LevelLoadResult LoadLevel(bool debug = false);
  // Any level file or text (the simulator, tests, tools); `level` is not changed.
  LevelLoadResult LoadLevelFile(const std::filesystem::path& file);
  LevelLoadResult LoadLevelText(std::string_view text, std::string_view source);

 private:
  LevelLoadResult Reject(std::string error);
  void Accept(LevelData&& parsed);
  bool loaded_ = false;
  std::optional<LevelData> lastParsed_;
  std::string lastText_, lastSource_;
  bool fromGameLevels_ = false;
};
