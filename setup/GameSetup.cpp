#include "setup/GameSetup.h"

#include "board/LevelLoader.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "scenes/flow/CanvasGuiController.h"
#include "scenes/flow/Transition.h"
#include "setup/PlaySetup.h"

bool OpenGame(engine::World& world, const GameSetup& setup, std::string& error) {
  if (!OpenStartupServices(world, setup.configJson, error)) return false;
  if (!engine::Find<LevelLoader>()) world.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  if (!engine::Find<CanvasGuiController>()) {
    const engine::Prefab* gui = engine::Prefab::Get("Prefabs/Services/CanvasGui");
    if (!gui) {
      error = "no guide picture canvas (Prefabs/Services/CanvasGui)";
      return false;
    }
    gui->Instantiate(world);
  }
  Transition::ReportSceneLoads(world);
  if (!world.Scenes().LoadNow(setup.firstScene)) {
    error = "the first scene (Scenes/" + setup.firstScene + ") does not load";
    return false;
  }
  return true;
}
