#pragma once
// The start-up services of the game (configuration, player data, audio, level reader) in a world,
// a player profile in a temporary data folder, and a world map scene loaded from its real file.
#include <map>
#include <string>

#include "board/LevelLoader.h"
#include "config/ConfigGameManager.h"
#include "data/ClientGameController.h"
#include "data/GameData.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "scenes/MapScene.h"
#include "setup/RegisterGameComponents.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace maptest {

// The player's progress a test starts from: the highest unlocked level and the stars won.
struct Profile {
  int active = 1;
  std::map<int, int> stars;  // level -> stars
  int coins = 250;
};

inline void StartServices(engine::World& w, const Profile& profile) {
  RegisterGameComponents();
  engine::Prefab::ClearCache();
  if (auto config = engine::SceneFile::Load("Scenes/Config")) config->Instantiate(w);
  if (auto services = engine::SceneFile::Load("Scenes/Services")) services->Instantiate(w);
  if (!engine::Find<LevelLoader>()) w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
  if (ClientGameController* c = engine::Find<ClientGameController>()) c->LoadOrCreateLocalProfile();
  for (auto [level, stars] : profile.stars)
    GameData::SaveLevelStatistics(level, 1000 * stars, static_cast<std::uint8_t>(stars));
  GameData::SaveLevelActive(profile.active);
  GameData::SavePlayerCoin(profile.coins);
}

inline std::string WorldScene(int world) {
  return "2.MapScene_World" + std::to_string(world);
}

}  // namespace maptest
