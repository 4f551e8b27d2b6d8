/*
 * Brings up the whole game in order: start-up services, then the level loader and guide canvas if
 * no scene has supplied them, then the first scene. A failing step stops the rest and leaves its
 * reason in `error`. ParseServerUrl checks a base address in the form that GameSetup::serverUrl
 * carries.
 */
#include "setup/GameSetup.h"

#include <algorithm>

#include "board/LevelLoader.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "scenes/flow/CanvasGuiController.h"
#include "scenes/flow/Transition.h"
#include "setup/PlaySetup.h"

bool OpenGame(engine::World& world, const GameSetup& setup, std::string& error) {
  if (!OpenStartupServices(world, setup.configJson, error, setup.serverUrl)) return false;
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

std::optional<std::string> ParseServerUrl(const std::string& text, std::string& error) {
  std::string rest;
  // Without either scheme at the very start, `rest` stays empty and the address is refused below.
  for (const char* scheme : {"http://", "https://"})
    if (text.rfind(scheme, 0) == 0) rest = text.substr(std::string_view(scheme).size());
  const std::string host = rest.substr(0, rest.find('/'));
  const bool plain =
      std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c < 127; });
  if (rest.empty() || host.empty() || host.front() == ':' || !plain ||
      text.find_first_of("?#") != std::string::npos) {
    error = "--server takes a base address such as http://127.0.0.1:8080/ (got \"" + text + "\")";
    return std::nullopt;
  }
  return text.back() == '/' ? text : text + "/";
}
