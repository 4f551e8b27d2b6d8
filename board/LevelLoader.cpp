#include "board/LevelLoader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "board/level/ParseLevel.h"
#include "data/GameData.h"
#include "engine/core/JsonSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

void LevelLoader::Awake() {
  if (!ClaimInstance()) return;
  Publish();
  // The progress store asks which level is being played when it stores a result.
  GameData::SetPlayingLevelSource([] { return instance ? instance->level : 0; });
}

void LevelLoader::Configure(const nlohmann::json& settings) {
  engine::ReadSetting(settings, "level", level);
}

LevelLoadResult LevelLoader::LoadLevel(bool /*debug*/) {
  const std::string resource = "Levels/" + std::to_string(level);
  const auto text = engine::Resources::LoadText(resource);
  if (!text) return Reject(resource + ": there is no such level resource");
  LevelLoadResult result = LoadLevelText(*text, resource);
  if (result) fromGameLevels_ = true;
  return result;
}

LevelLoadResult LevelLoader::LoadLevelFile(const std::filesystem::path& file) {
  const auto text = engine::ReadFile(file);
  if (!text) return Reject(file.string() + ": the file cannot be read");
  return LoadLevelText(*text, file.string());
}

LevelLoadResult LevelLoader::LoadLevelText(std::string_view text, std::string_view source) {
  // The bot and the balancer load one level for every game they play: the parse of the text loaded
  // last is kept, and each load takes a fresh copy of it (a game reorders its colours in place).
  if (!lastParsed_ || lastText_ != text || lastSource_ != source) {
    auto parsed = ParseLevel(text, source);
    if (!parsed) return Reject(std::move(parsed.error));
    lastParsed_ = std::move(parsed.level);
    lastText_ = text;
    lastSource_ = source;
  }
  Accept(LevelData(*lastParsed_));
  return {};
}

LevelLoadResult LevelLoader::Reject(std::string error) {
  engine::Log::Error("Can not load level data: " + error);
  return {std::move(error)};
}

void LevelLoader::Accept(LevelData&& parsed) {
  // `names` only ever grows: an id keeps the name it was first loaded with. The new level's own
  // layers were already read through its own tileset.
  auto merged = std::move(names);
  for (auto& [id, name] : parsed.names) merged.emplace(id, std::move(name));
  parsed.names = std::move(merged);
  static_cast<LevelData&>(*this) = std::move(parsed);
  loaded_ = true;
  fromGameLevels_ = false;  // LoadLevel says otherwise once the text has been taken
}
