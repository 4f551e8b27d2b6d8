/*
 * Prepares a world for play in two stages: the start-up services with their configuration and the
 * player's record, then a level and the scene that shows it. OpenPlayScene runs both, while
 * OpenLevelAndPlayScene does the second alone. Within the first stage the order matters:
 * configuration is applied before the player's record is opened, and the start options after it.
 * Failures travel up as false or null with a line in `error`; objects already created stay in the
 * world.
 */
#include "setup/PlaySetup.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/Booster.h"
#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "economy/EconomyServices.h"
#include "engine/core/JsonText.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "online/ServerGameController.h"
#include "setup/RegisterGameComponents.h"

// "0042.json" gives 42; a name that is not purely digits, such as "level7.json", gives 1.
int LevelNumberFromFileName(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  // Six digits at most keep std::stoi below within the range of an int.
  if (stem.empty() || stem.size() > 6) return 1;
  for (char c : stem)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 1;
  return std::stoi(stem);
}

namespace {

// What a player brings to the level: the pre-level boosters chosen, coins, booster stock and the
// highest unlocked level, as a test or a balancing run sets them.
bool ApplyStartOptions(const nlohmann::json& o, std::string& error) {
  // Null when no configuration text was given, so there is nothing to apply.
  if (o.is_null()) return true;
  ConfigGameManager* config = engine::Find<ConfigGameManager>();
  if (!config) return true;
  ConfigGameManager& c = *config;
  // An absent key counts as success and leaves the field as Configure left it; only a value of the
  // wrong type fails.
  auto flag = [&](const char* key, bool& field) {
    if (!o.contains(key)) return true;
    if (!o[key].is_boolean()) {
      error = std::string("config: \"") + key + "\" must be true or false";
      return false;
    }
    field = o[key].get<bool>();
    return true;
  };
  if (!flag("beginFiveMoves", c.beginFiveMoves) || !flag("beginRainbow", c.beginRainbow) ||
      !flag("beginBombBreaker", c.beginBombBreaker))
    return false;
  auto integer = [&](const char* key, auto apply) {
    if (!o.contains(key)) return true;
    // The type test must come first, since get() throws on a value that is not a number. The upper
    // bound keeps the later get<int>() from overflowing.
    if (!o[key].is_number_integer() || o[key].get<long long>() < 0 || o[key].get<long long>() > 1000000000) {
      error = std::string("config: \"") + key + "\" must be a whole number from 0";
      return false;
    }
    apply(o[key].get<int>());
    return true;
  };
  if (!integer("coins", [](int v) { GameData::SavePlayerCoin(v); })) return false;
  if (!integer("levelActive", [](int v) { GameData::SaveLevelActive(v); })) return false;
  if (o.contains("boosters")) {
    const auto& b = o["boosters"];
    if (!b.is_object()) {
      error = "config: \"boosters\" must map booster names to counts";
      return false;
    }
    // Each count is stored as soon as it is checked, so a bad entry stops the loop with the
    // earlier ones already set.
    for (auto& [name, count] : b.items()) {
      auto type = BoosterTypeFromName(name);
      if (!type || *type == BOOSTER_TYPE::NONE) {
        error = "config: unknown booster \"" + name + "\"";
        return false;
      }
      if (!count.is_number_integer() || count.get<long long>() < 0 || count.get<long long>() > 1000000) {
        error = "config: the count of booster \"" + name + "\" must be a whole number from 0";
        return false;
      }
      Booster::SetStock(*type, count.get<int>());
    }
  }
  return true;
}

}  // namespace

bool OpenStartupServices(engine::World& world, const std::string& configJson, std::string& error,
                         const std::string& serverUrl) {
  // Comes before any scene is instantiated, as scenes are built from the registered components.
  RegisterGameComponents();
  nlohmann::json startOptions;
  auto services = engine::SceneFile::Load("Scenes/Config");
  if (!services) {
    error = "no start-up configuration scene (Scenes/Config)";
    return false;
  }
  services->Instantiate(world);
  // The player's record and its store come with the start-up services.
  if (auto data = engine::SceneFile::Load("Scenes/Services")) data->Instantiate(world);
  // Checked once here, because everything after it reads or changes the configuration.
  if (!engine::Find<ConfigGameManager>()) {
    error = "the start-up scene holds no ConfigGameManager";
    return false;
  }
  if (!configJson.empty()) {
    std::string syntax;
    auto parsed = engine::ParseJsonText(configJson, syntax);
    if (!parsed) {
      error = "config: " + syntax;
      return false;
    }
    const nlohmann::json overrides = std::move(*parsed);
    if (!overrides.is_object()) {
      error = "config: expected a JSON object";
      return false;
    }
    if (ConfigGameManager* c = engine::Find<ConfigGameManager>()) c->Configure(overrides);
    // Kept for the end of the function: the same object holds both configuration values and start
    // options.
    startOptions = overrides;
  }
  // Set after Configure, so this address wins over one from the JSON, and before the start-up
  // sequence below, which talks to the server.
  if (!serverUrl.empty())
    if (ConfigGameManager* c = engine::Find<ConfigGameManager>())
      c->strServerURL = c->strScoreServerURL = c->strSocialServerURL = serverUrl;
  // The player's record: loaded or created here, and created or refreshed on the server by the
  // game-server client, whose requests answer during the frames to come.
  if (ServerGameController* s = engine::Find<ServerGameController>())
    s->RunStartupSequence();
  else if (ClientGameController* c = engine::Find<ClientGameController>())
    c->LoadOrCreateLocalProfile();
  // Last, so that coins and levels given as options are saved over those of the profile just
  // opened. Economy options are skipped when the start options fail.
  return ApplyStartOptions(startOptions, error) && ApplyEconomyOptions(startOptions, error);
}

Board* OpenPlayScene(engine::World& world, const PlaySetup& setup, std::string& error) {
  if (!OpenStartupServices(world, setup.configJson, error, setup.serverUrl)) return nullptr;
  return OpenLevelAndPlayScene(world, setup, error);
}

// Expects the start-up services to be in place already. The level is loaded before the scene, so a
// bad level leaves the current scene alone.
Board* OpenLevelAndPlayScene(engine::World& world, const PlaySetup& setup, std::string& error) {
  LevelLoader* loader = engine::Find<LevelLoader>();
  if (!loader) loader = world.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  if (setup.levelFile.empty()) {
    // A negative number means none was chosen. LoadLevel takes no argument and works from this
    // field, so it is set first.
    loader->level = setup.number >= 0 ? setup.number : 1;
    if (auto loaded = loader->LoadLevel(); !loaded) {
      error = loaded.error;
      return nullptr;
    }
  } else {
    if (auto loaded = loader->LoadLevelFile(setup.levelFile); !loaded) {
      error = loaded.error;
      return nullptr;
    }
    // The file decides the content and this only the number it goes by: an explicit one wins over
    // the one in the file name.
    loader->level = setup.number >= 0 ? setup.number : LevelNumberFromFileName(setup.levelFile);
  }
  if (!world.Scenes().LoadNow(setup.scene)) {
    error = "the play scene (Scenes/" + setup.scene + ") does not load";
    return nullptr;
  }
  Board* board = world.FindComponent<Board>();
  // The scene has loaded by now, but the caller still gets null.
  if (!board) error = "the play scene has no Board";
  return board;
}
