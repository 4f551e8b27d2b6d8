/*
 * Brings a world to the point where the play scene is loaded and hands back its Board. The order
 * matters: component types are registered, the configuration scene is instantiated, overrides and
 * the local profile are applied, the level is loaded, and the play scene comes last. A step that
 * fails fills the error text and returns null; what earlier steps created stays in the world.
 */
#include "board/scenario/PlaySetup.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/LevelLoader.h"
#include "board/RegisterBoardComponents.h"
#include "board/scenario/ScenarioRunner.h"
#include "config/ConfigGameManager.h"
#include "config/RegisterConfigComponents.h"
#include "data/ClientGameController.h"
#include "data/RegisterDataComponents.h"
#include "ui/RegisterUiComponents.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/RegisterRenderComponents.h"

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterEngineComponents();
  RegisterConfigComponents();
  RegisterDataComponents();
  RegisterUiComponents();
  RegisterBoardComponents();
}

Board* OpenPlayScene(engine::World& world, const PlaySetup& setup, std::string& error) {
  RegisterGameComponents();
  auto services = engine::SceneFile::Load("Scenes/Config");
  if (!services) {
    error = "no start-up configuration scene (Scenes/Config)";
    return nullptr;
  }
  services->Instantiate(world);
  if (!ConfigGameManager::instance) {
    error = "the start-up scene holds no ConfigGameManager";
    return nullptr;
  }
  // A valid value given here replaces the scene's; a key left out keeps its value and is named in
  // the warning Configure logs.
  if (!setup.configJson.empty()) {
    nlohmann::json overrides;
    try {
      overrides = nlohmann::json::parse(setup.configJson);
    } catch (const nlohmann::json::parse_error& e) {
      error = std::string("config: ") + e.what();
      return nullptr;
    }
    if (!overrides.is_object()) {
      error = "config: expected a JSON object";
      return nullptr;
    }
    ConfigGameManager::instance->Configure(overrides);
  }
  // The profile coordinator's local start-up (the game-server client adds its network steps).
  if (ClientGameController::instance) ClientGameController::instance->LoadOrCreateLocalProfile();
  // A loader already in service is reused, so a second one is created only when there is none.
  LevelLoader* loader = LevelLoader::instance;
  if (!loader) loader = world.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  if (setup.levelFile.empty()) {
    loader->level = setup.number > 0 ? setup.number : 1;
    if (auto loaded = loader->LoadLevel(); !loaded) {
      error = loaded.error;
      return nullptr;
    }
  } else {
    if (auto loaded = loader->LoadLevelFile(setup.levelFile); !loaded) {
      error = loaded.error;
      return nullptr;
    }
    // Without an explicit number the file name decides: a file with the stem 12 plays as level 12.
    loader->level = setup.number > 0 ? setup.number : LevelNumberFromFileName(setup.levelFile);
  }
  if (!world.Scenes().LoadNow("3.PlayScene")) {
    error = "the play scene (Scenes/3.PlayScene) does not load";
    return nullptr;
  }
  Board* board = world.FindComponent<Board>();
  if (!board) error = "the play scene has no Board";
  return board;
}
